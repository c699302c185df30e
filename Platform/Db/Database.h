#pragma once

#include <QString>
#include <initializer_list>

#include "Platform/Db/SqlValue.h"
#include "Platform/Db/Statement.h"

struct sqlite3;

// One connection to an SQLite file, opened without a key (the files are plain). Every
// connection waits for another connection's lock (busy time-out) instead of failing at once,
// and keeps temporary storage in memory. Move-only; closed when destroyed.
class Database {
public:
    enum class TransactionKind { Deferred, Immediate, Exclusive };

    static constexpr int kBusyTimeoutMs = 5000;

    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) the file at `path`. false when it cannot be opened.
    bool open(const QString& path, int busyTimeoutMs = kBusyTimeoutMs);
    void close();
    bool isOpen() const { return _db != nullptr; }
    QString path() const { return _path; }

    // Runs SQL text without values (schema statements, PRAGMAs). Several statements may follow
    // each other. false on any error.
    bool exec(const QString& sql);
    // Prepares, binds and runs one statement to its end.
    bool exec(const QString& sql, std::initializer_list<SqlValue> values);

    // An invalid Statement when the text does not prepare.
    Statement prepare(const QString& sql);

    bool begin(TransactionKind kind = TransactionKind::Deferred);
    // A failed COMMIT is reported; the transaction is then rolled back so the connection is
    // never left inside it.
    bool commit();
    bool rollback();
    bool inTransaction() const;
    // Open, outside any transaction, and with no statement part-way through its rows: the
    // connection holds no lock on the file and can be kept for the next piece of work.
    bool isIdle() const;

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    int changes() const;
    qint64 lastInsertRowId() const;
    QString lastError() const;
    // The last failure was a constraint of the table (a key stored twice, a NOT NULL): the
    // statement failed on its own row, and the file and an open transaction are as they were.
    bool lastErrorIsConstraint() const;
    // The last failure came from the file's content: it is no SQLite file, or its pages do not
    // hold together. (A file that cannot be reached, locked or written is not that.)
    bool lastErrorIsDamage() const;

    // Hands the storage engine its passphrase (sqlite3_key).
    bool setKey(const QByteArray& passphrase);

    // Write transactions committed so far by connections on the calling thread, explicit ones
    // and the one each lone write statement makes. Every commit costs the file system a sync,
    // so this is how the app's own checks see how often a piece of work makes the disk wait.
    static quint64 commitsOnThisThread();

    sqlite3* handle() const { return _db; }

private:
    sqlite3* _db = nullptr;
    QString _path;
};

// Rolls back on scope exit unless commit() succeeded.
class Transaction {
public:
    explicit Transaction(Database& db, Database::TransactionKind kind = Database::TransactionKind::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return _active; }
    bool commit();
    void rollback();

private:
    Database& _db;
    bool _active = false;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "Platform/Db/Database.h"

using SqlValues = QList<SqlValue>;

// The base of every table manager: one table in one SQLite file of the documents folder.
//
// How a manager works, and what a derived one relies on:
//  - It holds no connection. Each operation borrows its thread's connection to the file
//    (openContactDB), runs one statement and gives it back, so managers are cheap, made for one
//    use, and may exist in any number, on any thread, also on the same table. Each thread keeps
//    one connection per file between operations (never one of another thread); it holds no lock
//    while it waits, and an operation that starts while the thread's connection is lent out
//    (a manager used inside another's transaction) opens one of its own, as before. A write
//    that meets another connection's lock waits for it (the busy time-out every Database sets)
//    instead of failing. A file removed or replaced since is opened afresh. The files keep a
//    write-ahead log, and a commit does not wait for the disk to sync (a power cut may undo
//    the last commits, never break the file).
//  - Statement texts are fixed texts in which "%@" stands for the table name and, after it, for
//    column or table names from the code's constants (sqlText). Values are never pasted into
//    the text: every value is a "?" bound from SqlValues. A null QString is stored as NULL; the
//    column readers (text, intValue) give the empty text or 0 for it.
//  - Rows become records through a reader: any callable taking `const Statement&` and
//    answering the record (a static function or a lambda).
//  - Failures are quiet: a list query answers an empty list, a single-row query nullopt, a
//    write false. Nothing is logged or shown.
//  - The storage engine's passphrase is handed to the connection on which a CREATE has just
//    succeeded, right before it closes; nothing runs on it afterwards (it is closed, never
//    kept), so the files stay plain.
//
// A derived manager, in short:
//
//   class NoticeDBManager : public BaseDBManager {
//   public:
//       NoticeDBManager() : BaseDBManager(QString::fromLatin1(kLocalDBName), QStringLiteral("notice"))
//       {
//           createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (ID INTEGER, TITLE TEXT)"));
//       }
//       QList<Notice> getAllRecord() const
//       {
//           return queryList(sqlText(u"SELECT * from %@ "), {}, &NoticeDBManager::readRow);
//       }
//       bool saveNotice(const Notice& n) const
//       {
//           return exeSqlStmt(sqlText(u"INSERT INTO %@ (ID, TITLE) VALUES(?,?)"), {n.id, n.title});
//       }
//   private:
//       static Notice readRow(const Statement& row)
//       {
//           return {intValue(row, u"ID"), text(row, u"TITLE")};
//       }
//   };
//
// Several statements that must stand or fall together run through runInTransaction, on one
// connection, with the static forms of the helpers that take that connection.
class BaseDatabaseUtils {
public:
    // The shared local database.
    static constexpr const char* kLocalDBName = "Local_DB_v5.db";

    virtual ~BaseDatabaseUtils() = default;

    // The file in the documents folder; empty when the name given was not a plain file name.
    QString databasePath() const { return _databasePath; }
    QString tableName() const { return _tableName; }

    // false when the file cannot be opened; otherwise true, whether or not the statement ran.
    bool createTableIfSuccess(const QString& statement) const;

    // The longest database operation run on the main thread since the recording started: the
    // app's checks see from it whether the database ever holds up a frame (16 ms). Off until
    // started; starting again begins afresh.
    struct MainThreadCall {
        double ms = 0;
        QString table;  // the table (or file) of that operation
    };
    static void startRecordingMainThreadCalls();

    // Lets go of the connections kept between operations, as the end of the process does: the
    // calling thread's are closed now, every other thread's at its next operation.
    static void closeKeptConnections();
    static MainThreadCall longestMainThreadCall();

    // Starts the write-ahead log of the file `dbName` of the documents folder afresh, on the
    // calling thread: a worker's. The first commit after a file is opened in a process (or
    // after its log was wholly copied back) restarts the log and waits for the disk twice (the
    // log's header, and its folder when the log file is new), which on a busy disk is longer
    // than a frame; the commits after it only append. Nothing of the file's content changes
    // (its user version is written back as it is). A file that does not exist is not made.
    static void startWriteAheadLog(const QString& dbName);
    // false when the file cannot be opened; otherwise true after running the statement.
    bool dropTable(const QString& statement) const;

protected:
    // The manager of `tableName` in the file `dbName` of the documents folder (created when it
    // is first opened). A name with a path in it gives a manager whose every operation fails.
    BaseDatabaseUtils(const QString& dbName, const QString& tableName);

    // `text` with each "%@" replaced, in order, by the table name and then by `names`. Every
    // name must be a plain identifier ([A-Za-z_][A-Za-z0-9_]*) and the counts must match;
    // otherwise the answer is an empty text, which no operation runs.
    QString sqlText(QStringView text, const QStringList& names = {}) const;

    // The connection of one operation, lent by the thread until the Connection ends. Tests
    // false when the file cannot be opened.
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept;
        Connection& operator=(Connection&&) = delete;
        ~Connection();

        explicit operator bool() const { return _db.has_value(); }
        Database& operator*() { return *_db; }
        Database* operator->() { return &*_db; }
        // Closed when the operation ends instead of being kept (a passphrase was handed to it).
        void discard() { _keep = false; }

    private:
        friend class BaseDatabaseUtils;
        std::optional<Database> _db;
        QString _table;
        qint64 _startedNs = -1;  // when recording on the main thread
        bool _keep = true;
    };
    Connection openContactDB() const;

    template <class Reader>
    using RecordOf = std::decay_t<std::invoke_result_t<Reader&, const Statement&>>;

    // One query, opening and closing the file around it. The empty list / nullopt when the
    // file cannot be opened or the statement cannot be prepared, bound or stepped.
    template <class Reader>
    QList<RecordOf<Reader>> queryList(const QString& sql, const SqlValues& values, Reader&& reader) const
    {
        Connection db = openContactDB();
        if (!db)
            return {};
        return tryQuery(*db, sql, values, std::forward<Reader>(reader)).value_or(QList<RecordOf<Reader>>());
    }

    // The first row only.
    template <class Reader>
    std::optional<RecordOf<Reader>> queryOne(const QString& sql, const SqlValues& values, Reader&& reader) const
    {
        Connection db = openContactDB();
        if (!db)
            return std::nullopt;
        Statement st = prepareBound(*db, sql, values);
        if (!st.next())
            return std::nullopt;
        return reader(std::as_const(st));
    }

    // Runs `work` on one connection inside one immediate transaction (the write lock is taken
    // first, so readers that later write cannot deadlock). Commits when `work` answers true and
    // rolls everything back otherwise. When `createsTable`, the passphrase is handed over after
    // the commit, as createTableIfSuccess does. false when the file cannot be opened, `work`
    // fails or the commit fails.
    bool runInTransaction(const std::function<bool(Database&)>& work, bool createsTable = false) const;

    // The same helpers on a connection the caller holds (inside runInTransaction).
    // tryQuery answers nullopt when anything fails, so a caller never acts on a partial read.
    template <class Reader>
    static std::optional<QList<RecordOf<Reader>>> tryQuery(Database& db, const QString& sql, const SqlValues& values,
                                                           Reader&& reader)
    {
        Statement st = prepareBound(db, sql, values);
        if (!st.isValid())
            return std::nullopt;
        QList<RecordOf<Reader>> rows;
        while (st.next())
            rows.append(reader(std::as_const(st)));
        if (st.failed())
            return std::nullopt;
        return rows;
    }
    // One statement run to its end: true when it ran without error.
    static bool execute(Database& db, const QString& sql, const SqlValues& values = {});
    // A prepared statement with `values` bound to ?1, ?2, …; invalid when either step fails.
    static Statement prepareBound(Database& db, const QString& sql, const SqlValues& values);

    // Column readers by name for row readers: NULL and a missing column give "" and 0.
    static QString text(const Statement& row, QStringView column);
    static int intValue(const Statement& row, QStringView column);

    // Hands the storage engine its passphrase (Config kDbPassphrase) when one is configured;
    // true when it did. Nothing may run on that connection afterwards.
    static bool handOverPassphrase(Database& db);

private:
    QString _databasePath;
    QString _tableName;
};

/*
 * Owns one SQLCipher connection, opened in serialized threading mode, and hands out Statements
 * prepared on it. Transactions are plain BEGIN, COMMIT and ROLLBACK statements; Transaction wraps
 * them so that a scope which does not commit rolls back. A commit hook set on every open counts
 * commits per thread for commitsOnThisThread, and the error helpers mask extended result codes to
 * their primary code.
 */
#include "Platform/Db/Database.h"

// Must come before the header so that it declares sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <utility>

namespace {

// thread_local: each thread counts only the commits it ran, across every Database.
thread_local quint64 committedOnThisThread = 0;

// Runs on the thread that commits, just before the commit; 0 lets the commit go ahead.
int countCommit(void*)
{
    ++committedOnThisThread;
    return 0;
}

}  // namespace

Database::~Database()
{
    close();
}

// The moved-from object keeps a null handle, so its destructor's close does nothing.
Database::Database(Database&& other) noexcept : _db(std::exchange(other._db, nullptr)), _path(std::move(other._path)) {}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        close();
        _db = std::exchange(other._db, nullptr);
        _path = std::move(other._path);
    }
    return *this;
}

bool Database::open(const QString& path, int busyTimeoutMs)
{
    // Any earlier connection is closed first, so a failed open leaves the object closed.
    close();
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; that handle must still be closed.
        if (db)
            sqlite3_close(db);
        return false;
    }
    _db = db;
    _path = path;
    sqlite3_busy_timeout(_db, busyTimeoutMs);
    sqlite3_commit_hook(_db, &countCommit, nullptr);
    // Temporary tables and indices stay in memory rather than in temp files.
    sqlite3_exec(_db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    return true;
}

void Database::close()
{
    if (_db) {
        // close_v2 defers freeing the connection until statements still open on it are finalized.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

bool Database::exec(const QString& sql)
{
    if (!_db)
        return false;
    return sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::exec(const QString& sql, std::initializer_list<SqlValue> values)
{
    Statement st = prepare(sql);
    if (!st.isValid() || !st.bindAll(values))
        return false;
    return st.exec();
}

Statement Database::prepare(const QString& sql)
{
    if (!_db)
        return {};
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        // A failed prepare leaves stmt null, and finalizing null does nothing.
        sqlite3_finalize(stmt);
        return {};
    }
    return Statement(_db, stmt);
}

bool Database::begin(TransactionKind kind)
{
    switch (kind) {
    case TransactionKind::Deferred: return exec(QStringLiteral("BEGIN DEFERRED TRANSACTION"));
    case TransactionKind::Immediate: return exec(QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
    case TransactionKind::Exclusive: return exec(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION"));
    }
    // Reached only with a value outside the enum.
    return false;
}

bool Database::commit()
{
    if (exec(QStringLiteral("COMMIT TRANSACTION")))
        return true;
    // A failed COMMIT, such as on SQLITE_BUSY, can leave the transaction open; rolling back keeps
    // the connection from staying inside it.
    if (inTransaction())
        rollback();
    return false;
}

bool Database::rollback()
{
    return exec(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool Database::inTransaction() const
{
    return _db && sqlite3_get_autocommit(_db) == 0;
}

bool Database::isIdle() const
{
    // Idle means autocommit mode and no statement partway through stepping.
    if (!_db || inTransaction())
        return false;
    for (sqlite3_stmt* st = sqlite3_next_stmt(_db, nullptr); st; st = sqlite3_next_stmt(_db, st)) {
        if (sqlite3_stmt_busy(st))
            return false;
    }
    return true;
}

bool Database::tableExists(const QString& table)
{
    Statement st = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    st.bindAll({table});
    return st.next();
}

bool Database::columnExists(const QString& table, const QString& column)
{
    // PRAGMA table_info cannot take a bound table name; the name is quoted as an identifier.
    QString quoted = table;
    // Doubling quotes escapes them: a table named a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Statement st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (st.next()) {
        // Column 1 of table_info is the column's name; the match ignores case, as SQL identifiers
        // do.
        if (st.text(1).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int Database::changes() const
{
    return _db ? sqlite3_changes(_db) : 0;
}

qint64 Database::lastInsertRowId() const
{
    return _db ? sqlite3_last_insert_rowid(_db) : 0;
}

QString Database::lastError() const
{
    return _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("not open");
}

quint64 Database::commitsOnThisThread()
{
    return committedOnThisThread;
}

bool Database::lastErrorIsConstraint() const
{
    // Masking with 0xff turns an extended code such as SQLITE_CONSTRAINT_UNIQUE into
    // SQLITE_CONSTRAINT.
    return _db && (sqlite3_errcode(_db) & 0xff) == SQLITE_CONSTRAINT;
}

bool Database::lastErrorIsDamage() const
{
    if (!_db)
        return false;
    const int code = sqlite3_errcode(_db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

bool Database::setKey(const QByteArray& passphrase)
{
    if (!_db)
        return false;
    return sqlite3_key(_db, passphrase.constData(), int(passphrase.size())) == SQLITE_OK;
}

Transaction::Transaction(Database& db, Database::TransactionKind kind) : _db(db)
{
    // If BEGIN fails, the transaction stays inactive: commit answers false and the destructor
    // rolls nothing back.
    _active = _db.begin(kind);
}

Transaction::~Transaction()
{
    // Does nothing after commit(), so only an uncommitted scope rolls back.
    rollback();
}

bool Transaction::commit()
{
    if (!_active)
        return false;
    // Cleared before committing, so a failed commit is not rolled back again here;
    // Database::commit already rolls back when needed.
    _active = false;
    return _db.commit();
}

void Transaction::rollback()
{
    if (_active) {
        _active = false;
        _db.rollback();
    }
}

/*
 * Wraps one prepared SQLite statement built from a connection and a statement handle. Values go in
 * through SqlValue, and next() or exec() steps the statement while _failed records whether the
 * last run ended in an error rather than SQLITE_DONE. reset() clears both the run and the
 * bindings, so a statement is reused by binding again after it. The column readers check the
 * handle and the index first and turn NULL into a null QString or zero. The name overloads go
 * through columnIndex, whose -1 lands in that same NULL path.
 */
#include "Platform/Db/Statement.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt) : _db(db), _stmt(stmt) {}

Statement::~Statement()
{
    if (_stmt)
        sqlite3_finalize(_stmt);
}

// The moved-from object is left with null handles, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : _db(std::exchange(other._db, nullptr)), _stmt(std::exchange(other._stmt, nullptr)),
      _failed(std::exchange(other._failed, false))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // Without this guard a self-move would finalize the statement and then take back the same, now
    // dangling, handle.
    if (this != &other) {
        if (_stmt)
            sqlite3_finalize(_stmt);
        _db = std::exchange(other._db, nullptr);
        _stmt = std::exchange(other._stmt, nullptr);
        _failed = std::exchange(other._failed, false);
    }
    return *this;
}

bool Statement::bind(int index, const SqlValue& value)
{
    if (!_stmt)
        return false;
    // Stays SQLITE_MISUSE only when no branch below matched, which reads as a failed bind.
    int rc = SQLITE_MISUSE;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        rc = sqlite3_bind_null(_stmt, index);
    } else if (const int* i = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(_stmt, index, *i);
    } else if (const qint64* l = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(_stmt, index, *l);
    } else if (const double* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(_stmt, index, *d);
    } else if (const QString* s = std::get_if<QString>(&value)) {
        // A null QString binds NULL, while a non-null empty one goes on to bind zero-length text.
        if (s->isNull()) {
            rc = sqlite3_bind_null(_stmt, index);
        } else {
            const QByteArray utf8 = s->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is
            // destroyed when this branch ends.
            rc = sqlite3_bind_text(_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
    }
    return rc == SQLITE_OK;
}

bool Statement::bindNull(int index)
{
    return bind(index, nullptr);
}

bool Statement::bindAll(std::initializer_list<SqlValue> values)
{
    // SQLite parameter indexes start at 1.
    int index = 1;
    bool ok = true;
    // bind comes first in the &&, so later values are still bound after a failure: with three
    // values where the second fails, ?1 and ?3 are bound and the result is false.
    for (const SqlValue& v : values)
        ok = bind(index++, v) && ok;
    return ok;
}

int Statement::parameterCount() const
{
    return _stmt ? sqlite3_bind_parameter_count(_stmt) : 0;
}

bool Statement::next()
{
    if (!_stmt)
        return false;
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Any result other than ROW or DONE, such as a busy lock or a constraint, marks the run
    // failed; false alone does not tell the end from an error.
    if (rc != SQLITE_DONE)
        _failed = true;
    return false;
}

bool Statement::exec()
{
    if (!_stmt)
        return false;
    int rc;
    // Rows are stepped through and discarded, so a SELECT run through exec() also reaches its end.
    do {
        rc = sqlite3_step(_stmt);
    } while (rc == SQLITE_ROW);
    // Unlike next(), this overwrites _failed, so a successful run clears an earlier failure.
    _failed = rc != SQLITE_DONE;
    return !_failed;
}

bool Statement::reset()
{
    if (!_stmt)
        return false;
    _failed = false;
    sqlite3_reset(_stmt);
    // Only clearing the bindings decides the result; every parameter is NULL afterwards, so values
    // must be bound again before the next run.
    return sqlite3_clear_bindings(_stmt) == SQLITE_OK;
}

int Statement::columnCount() const
{
    return _stmt ? sqlite3_column_count(_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    if (!_stmt)
        return {};
    return QString::fromUtf8(sqlite3_column_name(_stmt, column));
}

int Statement::columnIndex(const QString& name) const
{
    const int n = columnCount();
    // A linear, case-insensitive scan on every call; the first of two columns with the same name
    // wins.
    for (int i = 0; i < n; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Statement::isNull(int column) const
{
    // An out-of-range index, including the -1 of an unknown name, reads as NULL.
    if (!_stmt || column < 0 || column >= columnCount())
        return true;
    return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    if (!_stmt || column < 0 || column >= columnCount())
        return {};
    // No pointer for NULL, a pointer to "" for an empty text: no type query needed per value.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    if (!bytes)
        return {};
    const int size = sqlite3_column_bytes(_stmt, column);
    if (size == 0)
        return QStringLiteral("");  // empty but not null: the value is present
    return QString::fromUtf8(bytes, size);
}

int Statement::intValue(int column) const
{
    // isNull also rejects a missing statement or a bad index before _stmt is used.
    return isNull(column) ? 0 : sqlite3_column_int(_stmt, column);
}

qint64 Statement::int64Value(int column) const
{
    return isNull(column) ? 0 : sqlite3_column_int64(_stmt, column);
}

double Statement::doubleValue(int column) const
{
    return isNull(column) ? 0.0 : sqlite3_column_double(_stmt, column);
}

// An unknown name gives -1, which reads as NULL: a null QString, 0 or 0.0.
bool Statement::isNull(const QString& column) const
{
    return isNull(columnIndex(column));
}
QString Statement::text(const QString& column) const
{
    return text(columnIndex(column));
}
int Statement::intValue(const QString& column) const
{
    return intValue(columnIndex(column));
}
qint64 Statement::int64Value(const QString& column) const
{
    return int64Value(columnIndex(column));
}
double Statement::doubleValue(const QString& column) const
{
    return doubleValue(columnIndex(column));
}

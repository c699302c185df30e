#pragma once

#include <QString>
#include <initializer_list>

#include "Platform/Db/SqlValue.h"

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement. Move-only; finalized when destroyed. Bind indexes start at 1, column
// indexes at 0. Reading a NULL gives a null QString, 0 or 0.0.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return _stmt != nullptr; }

    bool bind(int index, const SqlValue& value);
    bool bindNull(int index);
    // Binds values to ?1, ?2, … in order. false when any bind fails.
    bool bindAll(std::initializer_list<SqlValue> values);
    int parameterCount() const;

    // Steps once: true while a row is available; false at the end or on error (see failed()).
    bool next();
    // Runs the statement to its end: true when it finished without error.
    bool exec();
    // Clears the last run so the statement can be bound and run again.
    bool reset();
    bool failed() const { return _failed; }

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const;  // -1 when there is no such column

    bool isNull(int column) const;
    QString text(int column) const;
    int intValue(int column) const;
    qint64 int64Value(int column) const;
    double doubleValue(int column) const;

    bool isNull(const QString& column) const;
    QString text(const QString& column) const;
    int intValue(const QString& column) const;
    qint64 int64Value(const QString& column) const;
    double doubleValue(const QString& column) const;

    sqlite3_stmt* handle() const { return _stmt; }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
    bool _failed = false;
};

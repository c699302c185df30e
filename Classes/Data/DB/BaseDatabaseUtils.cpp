#include "Classes/Data/DB/BaseDatabaseUtils.h"

#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Config.h"

namespace {

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Table and column names cannot be bound, so only plain identifiers are let into a text.
bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        const bool digit = u >= '0' && u <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

}  // namespace

BaseDatabaseUtils::BaseDatabaseUtils(const QString& dbName, const QString& tableName)
    : _databasePath(isPlainFileName(dbName) ? AppPaths::documentFile(dbName) : QString()), _tableName(tableName)
{
}

bool BaseDatabaseUtils::createTableIfSuccess(const QString& statement) const
{
    std::optional<Database> db = openContactDB();
    if (!db)
        return false;
    if (execute(*db, statement))
        handOverPassphrase(*db);
    return true;
}

bool BaseDatabaseUtils::dropTable(const QString& statement) const
{
    std::optional<Database> db = openContactDB();
    if (!db)
        return false;
    execute(*db, statement);
    return true;
}

QString BaseDatabaseUtils::sqlText(QStringView text, const QStringList& names) const
{
    const QStringList all = QStringList{_tableName} + names;
    QString out;
    out.reserve(text.size() + 32);
    qsizetype used = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(u"%@", from);
        if (at < 0)
            break;
        if (used >= all.size() || !isPlainIdentifier(all.at(used)))
            return {};
        out += text.mid(from, at - from);
        out += all.at(used++);
        from = at + 2;
    }
    if (used != all.size())
        return {};
    out += text.mid(from);
    return out;
}

std::optional<Database> BaseDatabaseUtils::openContactDB() const
{
    if (_databasePath.isEmpty())
        return std::nullopt;
    Database db;
    if (!db.open(_databasePath))
        return std::nullopt;
    return db;
}

bool BaseDatabaseUtils::runInTransaction(const std::function<bool(Database&)>& work, bool createsTable) const
{
    std::optional<Database> db = openContactDB();
    if (!db)
        return false;
    {
        Transaction transaction(*db, Database::TransactionKind::Immediate);
        if (!transaction.isActive() || !work(*db) || !transaction.commit())
            return false;
    }
    if (createsTable)
        handOverPassphrase(*db);
    return true;
}

bool BaseDatabaseUtils::execute(Database& db, const QString& sql, const SqlValues& values)
{
    Statement st = prepareBound(db, sql, values);
    return st.isValid() && st.exec();
}

Statement BaseDatabaseUtils::prepareBound(Database& db, const QString& sql, const SqlValues& values)
{
    if (sql.trimmed().isEmpty())
        return {};
    Statement st = db.prepare(sql);
    if (!st.isValid() || st.parameterCount() != values.size())
        return {};
    int index = 1;
    for (const SqlValue& value : values) {
        if (!st.bind(index++, value))
            return {};
    }
    return st;
}

QString BaseDatabaseUtils::text(const Statement& row, QStringView column)
{
    const QString value = row.text(column.toString());
    return value.isNull() ? QStringLiteral("") : value;
}

int BaseDatabaseUtils::intValue(const Statement& row, QStringView column)
{
    return row.intValue(column.toString());
}

void BaseDatabaseUtils::handOverPassphrase(Database& db)
{
    const QString passphrase = Config::shared().value(Config::kDbPassphrase);
    if (!passphrase.isEmpty())
        db.setKey(passphrase.toUtf8());
}

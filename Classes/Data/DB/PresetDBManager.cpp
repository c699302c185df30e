/*
 * Reads name lists from a preset table in a file whose name is "_" followed by the given database
 * name, and initWithTableName picks the standard preset file. In each query the first %@ is the
 * manager's own table and the list fills the rest in order, so columns are qualified as
 * table.column.
 */
#include "Classes/Data/DB/PresetDBManager.h"

PresetDBManager::PresetDBManager(const QString& tableName, const QString& dbName)
    : BaseDBManager(QStringLiteral("_") + dbName, tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (_ID INTEGER,%@ TEXT,PINYIN TEXT,PRIMARY KEY(_ID))",
                                 {QString::fromLatin1(kNameField)}));
}

PresetDBManager PresetDBManager::initWithTableName(const QString& tableName)
{
    return PresetDBManager(tableName, QString::fromLatin1(kPresetDBName));
}

QStringList PresetDBManager::getNamesByKeyword(const QString& keyword) const
{
    const QString name = QString::fromLatin1(kNameField);
    // The keyword is bound, not spliced into the SQL, and matched anywhere in the name. An empty
    // keyword matches every non-null name, and a % or _ inside the keyword acts as a wildcard.
    return queryList(sqlText(u"SELECT %@.%@ from %@ WHERE %@ LIKE '%' || ? || '%'", {name, tableName(), name}),
                     {keyword}, &PresetDBManager::firstColumn);
}

QStringList PresetDBManager::getAllRecordByField(const QString& field, bool order) const
{
    // The column comes first in the text, so it is qualified by the table (the first name).
    const QString sql = order ? sqlText(u"SELECT %@.%@ from %@ Order BY line_number ASC", {field, tableName()})
                              : sqlText(u"SELECT %@.%@ from %@", {field, tableName()});
    return queryList(sql, {}, &PresetDBManager::firstColumn);
}

QStringList PresetDBManager::getAllRecordByField(const QString& field) const
{
    return getAllRecordByField(field, false);
}

bool PresetDBManager::saveData(const QString&) const
{
    return false;
}

QString PresetDBManager::firstColumn(const Statement& row)
{
    const QString value = row.text(0);
    // A NULL column comes back as an empty string rather than a null QString.
    return value.isNull() ? QStringLiteral("") : value;
}

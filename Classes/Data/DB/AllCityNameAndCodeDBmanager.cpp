/*
 * Binds the manager to the all-cities file and creates its table on construction. CODE is the
 * primary key, so inserting a code that is already stored fails and returns false.
 */
#include "Classes/Data/DB/AllCityNameAndCodeDBmanager.h"

AllCityNameAndCodeDBmanager::AllCityNameAndCodeDBmanager(const QString& tableName)
    : BaseDBManager(QString::fromLatin1(kDBName), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (CODE TEXT PRIMARY KEY, NAME TEXT,NAME_SPELL TEXT)"));
}

bool AllCityNameAndCodeDBmanager::saveToDBIfSuccessWithKey(const QString& code, const QString& name,
                                                           const QString& spell) const
{
    return exeSqlStmt(sqlText(u"INSERT INTO %@ (CODE,NAME,NAME_SPELL) VALUES(?,?,?)"), {code, name, spell});
}

/*
 * Saving inserts a new NAME and, when that insert fails, falls back to rewriting TIME. Reads
 * return every row sorted by the TIME text, largest first.
 */
#include "Classes/Data/DB/HistoryDBManger.h"

#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/DBTimeText.h"

HistoryDBManger::HistoryDBManger(const QString& tableName) : BaseDBManager(CityLocalDBName::forCurrentCity(), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (NAME TEXT PRIMARY KEY, TIME TEXT)"));
}

QList<BaseHistoryItem> HistoryDBManger::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ Order by TIME DESC"), {},
                     &HistoryDBManger::getSta2StaCollectionFromDBWith);
}

bool HistoryDBManger::saveToDBIfSuccess(const QString& name) const
{
    // NAME is the primary key, so a name saved before fails this insert. Any failure then falls
    // through to update, and update's result is returned.
    if (exeSqlStmt(sqlText(u"INSERT INTO %@ (NAME,TIME) VALUES(?,?)"), {name, DBTimeText::currentTimeText()}))
        return true;
    return update(name);
}

bool HistoryDBManger::update(const QString& name) const
{
    return exeSqlStmt(sqlText(u"UPDATE %@ SET TIME = ? WHERE NAME = ?"), {DBTimeText::currentTimeText(), name});
}

BaseHistoryItem HistoryDBManger::getSta2StaCollectionFromDBWith(const Statement& row)
{
    BaseHistoryItem item;
    item.name = text(row, u"NAME");
    // TIME is handed back as the stored text, not parsed.
    item.time = text(row, u"TIME");
    return item;
}

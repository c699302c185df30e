/*
 * Keeps the start screen's pictures in the shared local file, one table for backgrounds and one
 * for logos, each created on first use with _ID as its key. Managers are made only through
 * initWithType or its two shortcuts, which pick the table by number.
 */
#include "Classes/Data/DB/StartScreenDBManager.h"

StartScreenDBManager::StartScreenDBManager(const QString& tableName)
    : BaseDBManager(QString::fromLatin1(kLocalDBName), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (_ID INTEGER,START TEXT,END TEXT,URL TEXT,PATH TEXT,"
                                 u"COPYRIGHT TEXT,PRIMARY KEY(_ID))"));
}

StartScreenDBManager StartScreenDBManager::initWithType(int type)
{
    switch (type) {
    case 1: return StartScreenDBManager(QString::fromLatin1(kBgTableName));
    case 2: return StartScreenDBManager(QString::fromLatin1(kLogoTableName));
    // An empty table name leaves every statement, the CREATE included, without a table to act on.
    default: return StartScreenDBManager(QString());
    }
}

StartScreenDBManager StartScreenDBManager::initWithBG()
{
    return initWithType(1);
}

StartScreenDBManager StartScreenDBManager::initWithLOGO()
{
    return initWithType(2);
}

QList<Bg_Logo> StartScreenDBManager::getAllRecord() const
{
    // Descending _ID puts the highest id first.
    return queryList(sqlText(u"SELECT * from %@ Order by _ID DESC"), {},
                     &StartScreenDBManager::getSta2StaCollectionFromDBWith);
}

bool StartScreenDBManager::saveBglogo(const Bg_Logo& picture, const QString& copyright) const
{
    // INSERT OR REPLACE on the _ID key rewrites a row of the same id instead of failing.
    return exeSqlStmt(sqlText(u"INSERT OR REPLACE INTO %@ (_ID,START,END,URL,PATH,COPYRIGHT) VALUES(?,?,?,?,?,?)"),
                      {picture._id, picture.start, picture.end, picture.url, picture.path, copyright});
}

Bg_Logo StartScreenDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    Bg_Logo picture;
    picture._id = intValue(row, u"_ID");
    picture.start = text(row, u"START");
    picture.end = text(row, u"END");
    picture.url = text(row, u"URL");
    picture.path = text(row, u"PATH");
    return picture;
}

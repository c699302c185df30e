/*
 * Stores favourite stations by name in a table of the current city's local file. The constructor
 * runs one transaction that drops a table of the older layout and creates the current one, then
 * sets the install flag. Saving tries an insert and falls back to an update, so a station saved
 * twice keeps one row with a fresh time and id. Lookups map rows through
 * getStationCollectionFromDBWithStatement and return an empty record when nothing matches.
 */
#include "Classes/Data/DB/StationCollectionDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/DBTimeText.h"
#include "Platform/Core/UserDefaults.h"

StationCollectionDBManager::StationCollectionDBManager(const QString& table)
    : BaseDBManager(CityLocalDBName::forCurrentCity(), table)
{
    // The older layout had no station id. The table on file decides, not the install flag, so a
    // settings reset cannot drop current favourites and every city's file is brought over once.
    runInTransaction(
        [this](Database& db) {
            // A table without STATIONID is dropped together with its rows. A failed DROP returns
            // false before the CREATE is tried.
            if (db.tableExists(tableName()) && !db.columnExists(tableName(), QStringLiteral("STATIONID"))
                && !execute(db, sqlText(u"DROP TABLE %@")))
                return false;
            // IF NOT EXISTS leaves a table of the current layout, and its favourites, untouched.
            return execute(
                db, sqlText(u"CREATE TABLE IF NOT EXISTS %@ (NAME TEXT PRIMARY KEY, TIME TEXT,STATIONID INTEGER)"));
        },
        true);
    // Written after the transaction on every construction, whatever the transaction returned.
    UserDefaults::standard().setBool(QString::fromLatin1(kLowVersion3Key), true);
}

bool StationCollectionDBManager::saveToDBIfSuccess(const StationCollection& station) const
{
    // NAME is the primary key, so inserting a name already stored fails and falls through to the
    // update.
    if (exeSqlStmt(sqlText(u"INSERT INTO %@ (NAME,TIME,STATIONID) VALUES(?,?,?)"),
                   {station.staName, DBTimeText::currentTimeText(), station.stationID}))
        return true;
    // The update rewrites only TIME and STATIONID; the row keeps its name.
    return update(station);
}

bool StationCollectionDBManager::update(const StationCollection& station) const
{
    return exeSqlStmt(sqlText(u"UPDATE %@ SET TIME = ?,STATIONID = ? WHERE NAME = ?"),
                      {DBTimeText::currentTimeText(), station.stationID, station.staName});
}

bool StationCollectionDBManager::isCollectedByKeyword(const QString& name) const
{
    // Relies on stored favourites having a non-empty name.
    return !getRecordByStationName(name).staName.isEmpty();
}

StationCollection StationCollectionDBManager::getRecordByStationName(const QString& name) const
{
    return queryOne(sqlText(u"SELECT * from %@ WHERE NAME = ?"), {name},
                    &StationCollectionDBManager::getStationCollectionFromDBWithStatement)
        .value_or(StationCollection());
}

QList<StationCollection> StationCollectionDBManager::getAllRecord() const
{
    // No ORDER BY, so rows come in whatever order the table gives.
    return queryList(sqlText(u"SELECT * from %@ "), {},
                     &StationCollectionDBManager::getStationCollectionFromDBWithStatement);
}

StationCollection StationCollectionDBManager::getStationCollectionFromDBWithStatement(const Statement& row)
{
    StationCollection station;
    station.staName = text(row, u"NAME");
    station.saveTime = text(row, u"TIME");
    station.stationID = intValue(row, u"STATIONID");
    return station;
}

/*
 * Stores favourite journeys in a table of the current city's local file, keyed by start name, end
 * name and solution id. The constructor creates the table on first use. Saves, deletes and lookups
 * bind their values as parameters, and every read maps rows through
 * getSta2StaCollectionFromDBWith. A lookup that finds nothing returns a default-built record,
 * which isCollectedFromStationName tells apart by its empty start name.
 */
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/DBTimeText.h"

Sta2StaCollectionDBManager::Sta2StaCollectionDBManager(const QString& tableName)
    : BaseDBManager(CityLocalDBName::forCurrentCity(), tableName)
{
    // The three-column primary key lets one station pair hold several solutions. A second save of
    // the same start, end and solution hits the key instead of adding a row. TIME holds the save
    // time as text.
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (FROM_NAME TEXT,TO_NAME TEXT,SWITCH_NAME TEXT,"
                                 u"SOLUTION_ID INTEGER,FROM_LINE TEXT,TO_LINE TEXT, TIME TEXT,"
                                 u"PRIMARY KEY(FROM_NAME,TO_NAME,SOLUTION_ID))"));
}

bool Sta2StaCollectionDBManager::saveToDBIfSuccess(const Sta2StaCollection& journey) const
{
    // A plain INSERT rather than INSERT OR REPLACE, so a journey saved already keeps its first
    // save time and the call reports the conflict.
    return exeSqlStmt(sqlText(u"INSERT INTO %@ (FROM_NAME,TO_NAME,SWITCH_NAME,SOLUTION_ID,FROM_LINE,TO_LINE,TIME) "
                              u"VALUES(?,?,?,?,?,?,?)"),
                      {journey.fromStationName, journey.toStationName, journey.switchName, journey.solutionId,
                       journey.fromLineNames, journey.toLineNames, DBTimeText::currentTimeText()});
}

bool Sta2StaCollectionDBManager::deleteRecordWithFromStationName(const QString& from, const QString& to,
                                                                 int solutionId) const
{
    // All three key columns must match, so only that one solution is removed; other solutions
    // between the same two stations stay.
    return exeSqlStmt(sqlText(u"DELETE FROM %@ where FROM_NAME=? AND TO_NAME=? AND SOLUTION_ID=?"),
                      {from, to, solutionId});
}

Sta2StaCollection Sta2StaCollectionDBManager::getRecordByFromStationName(const QString& from, const QString& to,
                                                                         int solutionId) const
{
    // queryOne yields no value when no row matches; value_or turns that into an empty record, so
    // callers never handle an optional.
    return queryOne(sqlText(u"SELECT * from %@ WHERE FROM_NAME = ? AND TO_NAME = ? AND SOLUTION_ID = ?"),
                    {from, to, solutionId}, &Sta2StaCollectionDBManager::getSta2StaCollectionFromDBWith)
        .value_or(Sta2StaCollection());
}

bool Sta2StaCollectionDBManager::isCollectedFromStationName(const QString& from, const QString& to,
                                                            int solutionId) const
{
    // Relies on a stored journey having a non-empty start name; a row saved with an empty one
    // would read as not collected.
    return !getRecordByFromStationName(from, to, solutionId).fromStationName.isEmpty();
}

QList<Sta2StaCollection> Sta2StaCollectionDBManager::getAllRecord() const
{
    // No ORDER BY, so rows come in whatever order the table gives.
    return queryList(sqlText(u"SELECT * from %@ "), {}, &Sta2StaCollectionDBManager::getSta2StaCollectionFromDBWith);
}

Sta2StaCollection Sta2StaCollectionDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    Sta2StaCollection journey;
    // Columns are read by name, so their order in the table or in SELECT * does not matter.
    journey.fromStationName = text(row, u"FROM_NAME");
    journey.toStationName = text(row, u"TO_NAME");
    journey.switchName = text(row, u"SWITCH_NAME");
    journey.solutionId = intValue(row, u"SOLUTION_ID");
    journey.fromLineNames = text(row, u"FROM_LINE");
    journey.toLineNames = text(row, u"TO_LINE");
    journey.saveTime = text(row, u"TIME");
    return journey;
}

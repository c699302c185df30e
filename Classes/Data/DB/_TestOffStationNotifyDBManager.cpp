/*
 * Keeps the off-station reminder's field log in a table of the shared local file, with one row per
 * line, city, off-station and correctness. The constructor creates the table, save adds a row with
 * a plain insert, and getAllRecord reads every row back through the row mapper.
 */
#include "Classes/Data/DB/_TestOffStationNotifyDBManager.h"

_TestOffStationNotifyDBManager::_TestOffStationNotifyDBManager()
    : BaseDBManager(QString::fromLatin1(kLocalDBName), QString::fromLatin1(kTableName))
{
    // The column LOACTE_POS is spelled so in every stored file.
    createTableIfSuccess(sqlText(
        u"CREATE TABLE IF NOT EXISTS %@ (LINE_ID INTEGER,LINE_NAME TEXT,CITY_CODE TEXT,CITY_NAME TEXT,"
        u"OFFSTATION_ID INTEGER,OFFSTATION_NAME TEXT, OFFSTATION_POS TEXT, LOACTE_POS TEXT,POS_DIS TEXT,"
        u"IS_CORRECT INTEGER,PRIMARY KEY(LINE_ID,CITY_CODE,OFFSTATION_ID,IS_CORRECT))"));
}

bool _TestOffStationNotifyDBManager::save(const _OffStationTestModel& r) const
{
    // Values bind in the order of the listed columns. The bool goes in as 1 or 0 because
    // IS_CORRECT is an INTEGER column and part of the key, so a correct and a wrong row can both
    // exist.
    return exeSqlStmt(sqlText(u"INSERT INTO %@ (LINE_ID,LINE_NAME,CITY_CODE,CITY_NAME,OFFSTATION_ID,OFFSTATION_NAME,"
                              u" OFFSTATION_POS ,LOACTE_POS,POS_DIS,IS_CORRECT) VALUES(?,?,?,?,?,?,?,?,?,?)"),
                      {r.lineId, r.lineName, r.cityCode, r.cityName, r.offStationId, r.offStationName,
                       r.offStationPos, r.locatePos, r.posDis, r.isCorrect ? 1 : 0});
}

QList<_OffStationTestModel> _TestOffStationNotifyDBManager::getAllRecord() const
{
    // No ORDER BY, so rows come in whatever order the table gives.
    return queryList(sqlText(u"SELECT * from %@ "), {}, &_TestOffStationNotifyDBManager::getSta2StaCollectionFromDBWith);
}

_OffStationTestModel _TestOffStationNotifyDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    _OffStationTestModel r;
    r.lineId = intValue(row, u"LINE_ID");
    r.lineName = text(row, u"LINE_NAME");
    r.cityCode = text(row, u"CITY_CODE");
    r.cityName = text(row, u"CITY_NAME");
    r.offStationId = intValue(row, u"OFFSTATION_ID");
    r.offStationName = text(row, u"OFFSTATION_NAME");
    r.offStationPos = text(row, u"OFFSTATION_POS");
    r.locatePos = text(row, u"LOACTE_POS");
    r.posDis = text(row, u"POS_DIS");
    // Any nonzero stored value reads as correct.
    r.isCorrect = intValue(row, u"IS_CORRECT") != 0;
    return r;
}

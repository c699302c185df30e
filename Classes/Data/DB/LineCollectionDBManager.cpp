/*
 * Reads and writes favourite-line rows keyed by (LID, SID), so one line may be stored once for
 * each station. Lookups go through getRecordBySql, which turns a missing row into a default
 * LineCollection; getRecordByLid and isCollectedByLid build on it.
 */
#include "Classes/Data/DB/LineCollectionDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/DBTimeText.h"

LineCollectionDBManager::LineCollectionDBManager(const QString& tableName)
    : BaseDBManager(CityLocalDBName::forCurrentCity(), tableName)
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (NAME TEXT,FROM_STA TEXT,TO_STA TEXT,"
                                 u"CURRENT_STA TEXT,LID INTEGER,SID INTEGER, TIME TEXT,PRIMARY KEY(LID,SID))"));
}

QList<LineCollection> LineCollectionDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ "), {}, &LineCollectionDBManager::getLineCollectionFromDBWithStatment);
}

bool LineCollectionDBManager::saveToDBIfSuccess(const LineCollection& line) const
{
    // TIME is stamped with the current time, not taken from line.saveTime. A second save of the
    // same (lineId, sId) fails on the primary key.
    return exeSqlStmt(
        sqlText(u"INSERT INTO %@ (NAME,FROM_STA,TO_STA,CURRENT_STA,TIME,LID,SID) VALUES(?,?,?,?,?,?,?)"),
        {line.name, line.fromSta, line.toSta, line.currentSta, DBTimeText::currentTimeText(), line.lineId, line.sId});
}

LineCollection LineCollectionDBManager::getRecordBySql(const QString& sql, const SqlValues& values) const
{
    // Only the first matching row is kept. When there is none, the empty name of the default
    // record marks the miss.
    return queryOne(sql, values, &LineCollectionDBManager::getLineCollectionFromDBWithStatment)
        .value_or(LineCollection());
}

LineCollection LineCollectionDBManager::getRecordByLid(int lid, int sid) const
{
    return getRecordBySql(sqlText(u"SELECT * from %@ WHERE LID = ? AND SID = ? "), {lid, sid});
}

bool LineCollectionDBManager::isCollectedByLid(int lid, int sid) const
{
    // A row counts only when its NAME is non-empty. For example, getRecordByLid(12, 3) with no
    // such row gives an empty name, so the answer is false; a stored row with an empty name also
    // reads as not collected.
    return !getRecordByLid(lid, sid).name.isEmpty();
}

bool LineCollectionDBManager::deleteRecordWithLid(int lid, int sid) const
{
    return exeSqlStmt(sqlText(u"DELETE FROM %@ where LID=? AND SID=?"), {lid, sid});
}

LineCollection LineCollectionDBManager::getLineCollectionFromDBWithStatment(const Statement& row)
{
    LineCollection line;
    line.name = text(row, u"NAME");
    line.fromSta = text(row, u"FROM_STA");
    line.toSta = text(row, u"TO_STA");
    line.currentSta = text(row, u"CURRENT_STA");
    line.lineId = intValue(row, u"LID");
    line.sId = intValue(row, u"SID");
    line.saveTime = text(row, u"TIME");
    return line;
}

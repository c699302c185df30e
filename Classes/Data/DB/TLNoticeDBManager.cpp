/*
 * Stores the current city's notices in one table keyed by NOTICE_ID. Single saves, batch saves and
 * full replacement all share one insert text and one value list, and each skips notices whose id
 * is not positive. Batches run in one transaction through insertAll, and reads return the rows
 * newest id first.
 */
#include "Classes/Data/DB/TLNoticeDBManager.h"

#include "Classes/Data/DB/CityLocalDBName.h"

TLNoticeDBManager::TLNoticeDBManager()
    : BaseDBManager(CityLocalDBName::forCurrentCity(), QString::fromLatin1(kTableName))
{
    // NOTICE_ID as INTEGER PRIMARY KEY makes the id the row key, so a second insert of the same id
    // fails.
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (NOTICE_ID INTEGER PRIMARY KEY, CATEGORY INTEGER ,"
                                 u"CONTENT TEXT ,RECORD_TIME TEXT,TITLE TEXT)"));
}

QString TLNoticeDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (NOTICE_ID, CATEGORY ,CONTENT ,RECORD_TIME,TITLE) VALUES(?,?,?,?,?)");
}

SqlValues TLNoticeDBManager::insertValues(const TLNotice& notice)
{
    return {notice._id, notice.category, notice.content, notice.recordTime, notice.title};
}

bool TLNoticeDBManager::saveNotice(const TLNotice& notice) const
{
    // A zero or negative id is never stored; for example, a notice with _id 0 returns false
    // without touching the file.
    if (notice._id <= 0)
        return false;
    return exeSqlStmt(insertStatement(), insertValues(notice));
}

bool TLNoticeDBManager::saveNotices(const QList<TLNotice>& notices) const
{
    // An empty list needs no transaction and counts as success.
    if (notices.isEmpty())
        return true;
    return runInTransaction([&](Database& db) {
        // The result of each insert is ignored, so a duplicate id neither rolls back the batch nor
        // changes the reported success.
        insertAll(db, notices);
        return true;
    });
}

bool TLNoticeDBManager::replaceAllWith(const QList<TLNotice>& notices) const
{
    return runInTransaction([&](Database& db) {
        // Only a failed DELETE aborts the transaction, which leaves the old notices in place.
        if (!execute(db, sqlText(u"DELETE FROM %@ ")))
            return false;
        insertAll(db, notices);
        return true;
    });
}

void TLNoticeDBManager::insertAll(Database& db, const QList<TLNotice>& notices) const
{
    // A notice stored already stays as it was, as with saveNotice.
    for (const TLNotice& notice : notices) {
        if (notice._id > 0)
            execute(db, insertStatement(), insertValues(notice));
    }
}

QList<TLNotice> TLNoticeDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ Order by NOTICE_ID DESC"), {},
                     &TLNoticeDBManager::getSta2StaCollectionFromDBWith);
}

TLNotice TLNoticeDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    TLNotice notice;
    notice._id = intValue(row, u"NOTICE_ID");
    notice.category = intValue(row, u"CATEGORY");
    notice.content = text(row, u"CONTENT");
    notice.recordTime = text(row, u"RECORD_TIME");
    notice.title = text(row, u"TITLE");
    return notice;
}

/*
 * Keeps the messages of each feedback thread keyed by (FBID, ID), so a message id only has to be
 * unique within its thread. Reads select by FBID. Writes go either through the manager's own
 * connection or through a Database the caller passes in, as FeedbackDBManager::saveFeedbacks does
 * inside its transaction.
 */
#include "Classes/Data/DB/FeedbackRecordDBManager.h"

#include "Classes/Data/DB/FeedbackDBManager.h"

FeedbackRecordDBManager::FeedbackRecordDBManager()
    : BaseDBManager(QString::fromLatin1(kLocalDBName), QString::fromLatin1(kTableName))
{
    // The second %@ is filled from the list with the thread table's name, for the foreign key on
    // FBID.
    createTableIfSuccess(
        sqlText(u"CREATE TABLE IF NOT EXISTS %@ (FBID  INTEGER,ID INTEGER,IS_SELF INTEGER,CONTENT TEXT,"
                u"RECORD_TIME TEXT,PRIMARY KEY(FBID,ID),FOREIGN KEY(FBID) REFERENCES %@(FBID))",
                {QString::fromLatin1(FeedbackDBManager::kTableName)}));
}

QList<UnloadFeedback> FeedbackRecordDBManager::getAllRecordWith(int fbid) const
{
    return queryList(sqlText(u"SELECT * from %@ WHERE FBID = ? Order by ID"), {fbid},
                     &FeedbackRecordDBManager::getSta2StaCollectionFromDBWith);
}

QString FeedbackRecordDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (FBID,ID, IS_SELF ,CONTENT ,RECORD_TIME) VALUES(?,?,?,?,?)");
}

bool FeedbackRecordDBManager::saveunloadFeedback(const UnloadFeedback& message, int fbid) const
{
    if (message._id <= 0 || fbid <= 0)
        return false;
    return exeSqlStmt(insertStatement(), {fbid, message._id, message.isself, message.content, message.recordTime});
}

bool FeedbackRecordDBManager::saveunloadFeedback(Database& db, const UnloadFeedback& message, int fbid) const
{
    if (message._id <= 0 || fbid <= 0)
        return false;
    // Runs on the caller's connection, so the insert is part of the caller's transaction and not a
    // commit of its own.
    return execute(db, insertStatement(), {fbid, message._id, message.isself, message.content, message.recordTime});
}

UnloadFeedback FeedbackRecordDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    // FBID is not read back into the message; the caller already passed it in.
    UnloadFeedback message;
    message._id = intValue(row, u"ID");
    message.isself = intValue(row, u"IS_SELF");
    message.content = text(row, u"CONTENT");
    message.recordTime = text(row, u"RECORD_TIME");
    return message;
}

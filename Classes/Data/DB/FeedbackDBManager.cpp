/*
 * Stores the rider's feedback threads in the shared local database, one row per FBID. Single saves
 * use the manager's own connection through exeSqlStmt. Batch saves run inside runInTransaction and
 * pass that same connection to FeedbackRecordDBManager, so each thread's messages belong to the
 * same transaction.
 */
#include "Classes/Data/DB/FeedbackDBManager.h"

#include "Classes/Data/DB/FeedbackRecordDBManager.h"

FeedbackDBManager::FeedbackDBManager()
    : BaseDBManager(QString::fromLatin1(kLocalDBName), QString::fromLatin1(kTableName))
{
    createTableIfSuccess(sqlText(u"CREATE TABLE IF NOT EXISTS %@ (FBID INTEGER,TITLE TEXT,CONTENT TEXT,CONTACT TEXT,"
                                 u"RECORD_TIME TEXT,PRIMARY KEY(FBID))"));
}

QList<Feedback> FeedbackDBManager::getAllRecord() const
{
    return queryList(sqlText(u"SELECT * from %@ "), {}, &FeedbackDBManager::getSta2StaCollectionFromDBWith);
}

QString FeedbackDBManager::insertStatement() const
{
    return sqlText(u"INSERT INTO %@ (FBID, TITLE ,CONTENT ,CONTACT,RECORD_TIME) VALUES(?,?,?,?,?)");
}

SqlValues FeedbackDBManager::insertValues(const Feedback& feedback)
{
    return {feedback.fbid, feedback.title, feedback.content, feedback.contact, feedback.recordTime};
}

bool FeedbackDBManager::saveFeedback(const Feedback& feedback) const
{
    // Zero and negative ids are refused before any SQL runs.
    if (feedback.fbid <= 0)
        return false;
    return exeSqlStmt(insertStatement(), insertValues(feedback));
}

bool FeedbackDBManager::saveFeedbacks(const QList<Feedback>& threads) const
{
    // An empty list succeeds without opening a transaction.
    if (threads.isEmpty())
        return true;
    // Made, with its table created by its constructor, before the transaction begins.
    const FeedbackRecordDBManager messages;
    return runInTransaction([&](Database& db) {
        // What is stored already stays as it was, as with one statement per row.
        for (const Feedback& thread : threads) {
            // Skipping a thread here also skips all of its messages.
            if (thread.fbid <= 0)
                continue;
            // The result is ignored, so a thread that is already stored fails only its own insert.
            // The loop goes on, and that thread's messages are still offered under its FBID.
            execute(db, insertStatement(), insertValues(thread));
            for (const UnloadFeedback& message : thread.unloadList)
                messages.saveunloadFeedback(db, message, thread.fbid);
        }
        return true;
    });
}

Feedback FeedbackDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    // unloadList stays empty; the replies are read through
    // FeedbackRecordDBManager::getAllRecordWith.
    Feedback feedback;
    feedback.fbid = intValue(row, u"FBID");
    feedback.title = text(row, u"TITLE");
    feedback.content = text(row, u"CONTENT");
    feedback.contact = text(row, u"CONTACT");
    feedback.recordTime = text(row, u"RECORD_TIME");
    return feedback;
}

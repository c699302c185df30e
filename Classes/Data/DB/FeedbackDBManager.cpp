#include "Classes/Data/DB/FeedbackDBManager.h"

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

bool FeedbackDBManager::saveFeedback(const Feedback& feedback) const
{
    return exeSqlStmt(sqlText(u"INSERT INTO %@ (FBID, TITLE ,CONTENT ,CONTACT,RECORD_TIME) VALUES(?,?,?,?,?)"),
                      {feedback.fbid, feedback.title, feedback.content, feedback.contact, feedback.recordTime});
}

Feedback FeedbackDBManager::getSta2StaCollectionFromDBWith(const Statement& row)
{
    Feedback feedback;
    feedback.fbid = intValue(row, u"FBID");
    feedback.title = text(row, u"TITLE");
    feedback.content = text(row, u"CONTENT");
    feedback.contact = text(row, u"CONTACT");
    feedback.recordTime = text(row, u"RECORD_TIME");
    return feedback;
}

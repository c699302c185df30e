#pragma once

#include <QList>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/UnloadFeedback.h"

// The messages of the rider's feedback threads, in the shared local database.
class FeedbackRecordDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "feed_back_record_v1";

    FeedbackRecordDBManager();

    // The messages of one thread by ascending id.
    QList<UnloadFeedback> getAllRecordWith(int fbid) const;
    // false when the thread has a message of that id already, or the message or the thread has
    // no id.
    bool saveunloadFeedback(const UnloadFeedback& message, int fbid) const;
    // The same on a connection to the shared local database that the caller holds (inside a
    // transaction of its own).
    bool saveunloadFeedback(Database& db, const UnloadFeedback& message, int fbid) const;

private:
    QString insertStatement() const;
    static UnloadFeedback getSta2StaCollectionFromDBWith(const Statement& row);
};

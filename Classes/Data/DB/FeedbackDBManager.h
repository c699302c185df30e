#pragma once

#include <QList>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/Feedback.h"

// The rider's feedback threads, in the shared local database. The replies of each thread are
// kept by FeedbackRecordDBManager.
class FeedbackDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "feed_back";

    FeedbackDBManager();

    // Table order; without the replies.
    QList<Feedback> getAllRecord() const;
    // false when the thread is stored already (the stored one stays as it was) or has no id.
    bool saveFeedback(const Feedback& feedback) const;
    // Each thread as saveFeedback saves it, followed by its messages (FeedbackRecordDBManager),
    // all in one transaction: one sync of the file for every thread and message. A thread or a
    // message without an id is skipped.
    bool saveFeedbacks(const QList<Feedback>& threads) const;

private:
    QString insertStatement() const;
    static SqlValues insertValues(const Feedback& feedback);
    static Feedback getSta2StaCollectionFromDBWith(const Statement& row);
};

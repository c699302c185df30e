#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

namespace citysim {

struct FeedbackReply {
    int id = 0;
    int isself = 0;  // 1: the rider's own message
    QString content;
    QString recordTime;
};

struct FeedbackThread {
    int fbid = 0;
    int userId = 0;
    QString content;
    QString contact;
    QString recordTime;
    QList<FeedbackReply> replies;
};

// The riders the configuration server knows, their start records and feedback threads.
// The service answers every message at once, so a thread always has something new to fetch.
class FeedbackStore {
public:
    // A new rider, with one thread the service has already answered.
    int newUser();
    // A start record of the rider; feedback form posts name the rider by it.
    int newStartRecord(int userId);
    int userOfRecord(int recordId) const;  // 0 when unknown

    // Opens a thread; its fbid.
    int openThread(int userId, const QString& content);
    // Appends the rider's message: the id it got and the service's answers to it. nullopt for
    // an unknown thread.
    std::optional<std::pair<int, QList<FeedbackReply>>> appendReply(int fbid, const QString& content);

    // A message of the rider that the service lost: listed with id 0 among the news answering
    // the thread's next appended reply, and kept nowhere.
    void addUnsent(int fbid, const QString& content);

    QList<FeedbackThread> threadsOf(int userId) const;
    // The thread's replies older than `cid` (all of them for 0). nullopt for an unknown thread.
    std::optional<QList<FeedbackReply>> repliesBefore(int fbid, int cid) const;

private:
    FeedbackReply serviceAnswer(const QString& text);
    static QString now();

    mutable std::mutex _mutex;
    int _nextUser = 1001;
    int _nextRecord = 5001;
    int _nextThread = 301;
    int _nextReply = 1;
    QHash<int, int> _recordUser;
    QList<FeedbackThread> _threads;
    QHash<int, QList<FeedbackReply>> _unsent;
};

}  // namespace citysim

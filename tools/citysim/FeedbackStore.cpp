/*
 * Keeps riders, their start records and their feedback threads in memory behind one mutex.
 * Counters hand out ids, and the reply counter is shared by rider and service messages across all
 * threads, so reply ids rise in order of creation. Every message the rider adds gets a service
 * answer at once. Messages queued with addUnsent are returned once, with the news of the thread's
 * next appended reply.
 */
#include "tools/citysim/FeedbackStore.h"

#include <QDateTime>

namespace citysim {

// Local wall-clock time, to the second.
QString FeedbackStore::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Takes no lock of its own and bumps the shared reply counter, so it may only be called while
// _mutex is held.
FeedbackReply FeedbackStore::serviceAnswer(const QString& text)
{
    return FeedbackReply{_nextReply++, 0, text, now()};
}

int FeedbackStore::newUser()
{
    std::lock_guard lock(_mutex);
    const int user = _nextUser++;
    FeedbackThread thread;
    thread.fbid = _nextThread++;
    thread.userId = user;
    thread.content = QStringLiteral("晚上的车到站时间不太准，能改进一下吗？");
    thread.recordTime = now();
    thread.replies.append(serviceAnswer(QStringLiteral("感谢您的反馈，我们已通知公交公司核实晚间班次的到站数据。")));
    _threads.append(thread);
    return user;
}

int FeedbackStore::newStartRecord(int userId)
{
    std::lock_guard lock(_mutex);
    const int record = _nextRecord++;
    _recordUser.insert(record, userId);
    return record;
}

// Unknown record ids give 0.
int FeedbackStore::userOfRecord(int recordId) const
{
    std::lock_guard lock(_mutex);
    return _recordUser.value(recordId, 0);
}

int FeedbackStore::openThread(int userId, const QString& content)
{
    std::lock_guard lock(_mutex);
    FeedbackThread thread;
    thread.fbid = _nextThread++;
    thread.userId = userId;
    thread.content = content;
    thread.recordTime = now();
    thread.replies.append(serviceAnswer(QStringLiteral("您的反馈已收到，我们会尽快处理。")));
    _threads.append(thread);
    return thread.fbid;
}

// Example: appending to thread 301 when the counter stands at 7 stores the rider's message as 7
// (isself 1) and the answer as 8, then returns 7 together with any unsent messages followed by
// answer 8. take removes the unsent messages, so each is reported only once.
std::optional<std::pair<int, QList<FeedbackReply>>> FeedbackStore::appendReply(int fbid, const QString& content)
{
    std::lock_guard lock(_mutex);
    for (FeedbackThread& thread : _threads) {
        if (thread.fbid != fbid)
            continue;
        const FeedbackReply own{_nextReply++, 1, content, now()};
        thread.replies.append(own);
        const FeedbackReply answer = serviceAnswer(QStringLiteral("收到，感谢您的补充说明。"));
        thread.replies.append(answer);
        QList<FeedbackReply> news = _unsent.take(fbid);
        news.append(answer);
        return std::make_pair(own.id, news);
    }
    return std::nullopt;
}

void FeedbackStore::addUnsent(int fbid, const QString& content)
{
    std::lock_guard lock(_mutex);
    // Queued under any fbid without a check; for a thread that does not exist it stays queued,
    // because appendReply returns before reaching take.
    _unsent[fbid].append(FeedbackReply{0, 1, content, now()});
}

QList<FeedbackThread> FeedbackStore::threadsOf(int userId) const
{
    std::lock_guard lock(_mutex);
    QList<FeedbackThread> out;
    for (const FeedbackThread& thread : _threads) {
        if (thread.userId == userId)
            out.append(thread);
    }
    return out;
}

// cid 0 or below returns every reply; with ids 1, 2 and 5 and cid 5, only 1 and 2 are returned.
std::optional<QList<FeedbackReply>> FeedbackStore::repliesBefore(int fbid, int cid) const
{
    std::lock_guard lock(_mutex);
    for (const FeedbackThread& thread : _threads) {
        if (thread.fbid != fbid)
            continue;
        QList<FeedbackReply> out;
        for (const FeedbackReply& reply : thread.replies) {
            if (cid <= 0 || reply.id < cid)
                out.append(reply);
        }
        return out;
    }
    return std::nullopt;
}

}  // namespace citysim

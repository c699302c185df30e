/*
 * Plain helpers for the notice list: finding the highest shown id, parsing a JSON array into
 * notices, and deciding how to treat a "next" or "new" reply.
 */
#include "Classes/Services/NoticeRules.h"

#include <algorithm>

#include "Classes/Data/Json.h"

namespace NoticeRules {

// Returns 0 for an empty list or one with no positive id.
int getNewestId(const QList<TLNotice>& shown)
{
    int newest = 0;
    for (const TLNotice& notice : shown)
        newest = std::max(newest, notice._id);
    return newest;
}

QList<TLNotice> noticesOf(const QJsonArray& items)
{
    QList<TLNotice> notices = Json::records<TLNotice>(items);
    // Records whose id is 0 or below are dropped.
    notices.removeIf([](const TLNotice& notice) { return notice._id <= 0; });
    return notices;
}

ReplyPlan planReply(const QString& type, int received, int shown)
{
    ReplyPlan plan;
    if (type == QLatin1String("next"))
        plan.alertNoMore = received < shown;
    else if (type == QLatin1String("new"))
        plan.deleteAllFirst = received == kPageSize;
    return plan;
}

}  // namespace NoticeRules

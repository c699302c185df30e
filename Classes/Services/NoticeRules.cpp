#include "Classes/Services/NoticeRules.h"

#include <algorithm>

namespace NoticeRules {

int getNewestId(const QList<TLNotice>& shown)
{
    int newest = 0;
    for (const TLNotice& notice : shown)
        newest = std::max(newest, notice._id);
    return newest;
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

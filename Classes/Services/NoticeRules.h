#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include "Classes/Data/Model/TLNotice.h"

// What the notice list does with a page the server sent.
namespace NoticeRules {

constexpr int kPageSize = 20;

// The largest id among the notices shown, 0 when none: the "noticeid" of both requests.
int getNewestId(const QList<TLNotice>& shown);

// The notices of a page: its items that are objects with an id, in page order.
QList<TLNotice> noticesOf(const QJsonArray& items);

struct ReplyPlan {
    bool deleteAllFirst = false;  // a full "new" page replaces what is stored
    bool alertNoMore = false;     // "无更多消息"
};
// `received` notices arrived for a request of `type` ("new" or "next") while `shown` were shown.
ReplyPlan planReply(const QString& type, int received, int shown);

}  // namespace NoticeRules

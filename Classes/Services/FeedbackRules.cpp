/*
 * Pure helpers for the feedback chat: reply id bounds, time parsing, bubble order, send button
 * state, input bar placement and reading the server's answer to a sent reply.
 */
#include "Classes/Services/FeedbackRules.h"

#include <QJsonArray>
#include <algorithm>

#include "Classes/Data/Json.h"

namespace FeedbackRules {

int getMinimumId(const QList<UnloadFeedback>& replies)
{
    // An empty list gives 0.
    if (replies.isEmpty())
        return 0;
    int smallest = replies.first()._id;
    for (const UnloadFeedback& reply : replies)
        smallest = std::min(smallest, reply._id);
    return smallest;
}

int getLargestId(const QList<UnloadFeedback>& replies)
{
    // Starts at 0, so an empty list, or one of only negative ids, gives 0.
    int largest = 0;
    for (const UnloadFeedback& reply : replies)
        largest = std::max(largest, reply._id);
    return largest;
}

QDateTime parseRecordTime(const QString& text)
{
    QString normal = text.trimmed();
    // Slashes become hyphens so either separator parses; text in any other shape gives an invalid
    // QDateTime.
    normal.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDateTime::fromString(normal, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<NSBubbleData> bubbleData(const Feedback& thread, const QList<UnloadFeedback>& replies)
{
    QList<NSBubbleData> bubbles;
    // The thread's own message always comes first, as the rider's bubble.
    bubbles.append({thread.content, parseRecordTime(thread.recordTime), NSBubbleData::Type::Mine});
    QList<UnloadFeedback> ordered = replies;
    // Ascending by id; the stable sort keeps stored order among equal ids.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const UnloadFeedback& a, const UnloadFeedback& b) { return a._id < b._id; });
    for (const UnloadFeedback& reply : ordered)
        bubbles.append({reply.content, parseRecordTime(reply.recordTime),
                        reply.isself == 1 ? NSBubbleData::Type::Mine : NSBubbleData::Type::SomeoneElse});
    return bubbles;
}

bool sendButtonEnabled(const QString& resultingText)
{
    return !resultingText.isEmpty();
}

std::optional<int> inputBarYAboveKeyboard(double viewHeight, double keyboardHeight)
{
    // 50 is the input bar's height; the result is truncated to an int.
    const int y = int(viewHeight - 50 - keyboardHeight);
    if (y <= 0)
        return std::nullopt;
    return y;
}

ReplyResult readReplyResult(const std::optional<QJsonObject>& reply)
{
    ReplyResult result;
    if (!reply)
        return result;
    const QJsonObject payload = Json::object(*reply, QLatin1StringView("result"));
    // An id of the wrong kind is none: 1 made of true or 1.5 would take the place of reply 1.
    result.curAppendId = Json::idValue(payload, QLatin1StringView("cur_append_id"));
    // An id of 0 means not accepted, and then no news is read.
    result.accepted = result.curAppendId != 0;
    if (!result.accepted)
        return result;
    // A reply taken without a list of news simply has none.
    for (const UnloadFeedback& news : Json::records<UnloadFeedback>(payload, QLatin1StringView("unloadlist"))) {
        // A news item with id 0 is not kept and only raises someRefused.
        if (news._id == 0)
            result.someRefused = true;
        else
            result.newReplies.append(news);
    }
    return result;
}

}  // namespace FeedbackRules

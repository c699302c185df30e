#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "Classes/Data/Model/Feedback.h"
#include "Classes/Data/Model/UnloadFeedback.h"
#include "Platform/UI/BubbleTableView.h"

// The rules of the feedback thread screen, apart from its views.
namespace FeedbackRules {

// The smallest stored reply id, 0 for a thread without replies: the "cid" of the older-replies
// request.
int getMinimumId(const QList<UnloadFeedback>& replies);
// The largest stored reply id, 0 when none.
int getLargestId(const QList<UnloadFeedback>& replies);

// A record time, "yyyy-MM-dd HH:mm:ss" with "-" or "/" between the date parts.
QDateTime parseRecordTime(const QString& text);

// The thread's bubbles: the first message (the rider's), then the replies in id order.
QList<NSBubbleData> bubbleData(const Feedback& thread, const QList<UnloadFeedback>& replies);

// The send button takes taps exactly when the field's text, as it is after the edit, is not empty.
bool sendButtonEnabled(const QString& resultingText);

// Where the input bar goes above a keyboard of `keyboardHeight`: its y, truncated; none when the
// keyboard leaves no room above it (the frames then stay as they are).
std::optional<int> inputBarYAboveKeyboard(double viewHeight, double keyboardHeight);

// What an accepted reply answer holds.
struct ReplyResult {
    bool accepted = false;  // "cur_append_id" is an id: the sent reply is stored under it
    int curAppendId = 0;
    QList<UnloadFeedback> newReplies;  // to store
    bool someRefused = false;          // a listed reply had no id: skipped, and "SubmitFail" said once
};
ReplyResult readReplyResult(const std::optional<QJsonObject>& reply);

}  // namespace FeedbackRules

/*
 * Reads a feedback thread: the shared text and time through readMessage, then the thread id,
 * title, contact and the replies not yet on the phone.
 */
#include "Classes/Data/Model/Feedback.h"

#include "Classes/Data/Json.h"

Feedback Feedback::initWithDictionary(const QJsonObject& dictionary)
{
    Feedback thread;
    thread.readMessage(dictionary);
    thread.fbid = Json::idValue(dictionary, QLatin1StringView("fbid"));
    thread.title = Json::text(dictionary, QLatin1StringView("fbid"));
    thread.contact = Json::text(dictionary, QLatin1StringView("contact"));
    // Each item of "unloadlist" becomes one UnloadFeedback.
    thread.unloadList = Json::records<UnloadFeedback>(dictionary, QLatin1StringView("unloadlist"));
    return thread;
}

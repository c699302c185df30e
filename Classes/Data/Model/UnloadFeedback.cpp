/*
 * Builds one message of a feedback thread: the shared message fields through readMessage, then its
 * id and the isself flag that tells the rider from the service.
 */
#include "Classes/Data/Model/UnloadFeedback.h"

#include "Classes/Data/Json.h"

UnloadFeedback UnloadFeedback::initWithDictionary(const QJsonObject& dictionary)
{
    UnloadFeedback reply;
    reply.readMessage(dictionary);
    reply._id = Json::idValue(dictionary, QLatin1StringView("id"));
    reply.isself = Json::intValue(dictionary, QLatin1StringView("isself"));
    return reply;
}

/*
 * Builds a notice: the shared message fields first through readMessage, then its id, category and
 * title from the same object.
 */
#include "Classes/Data/Model/TLNotice.h"

#include "Classes/Data/Json.h"

TLNotice TLNotice::initWithDictionary(const QJsonObject& dictionary)
{
    TLNotice notice;
    notice.readMessage(dictionary);
    notice._id = Json::idValue(dictionary, QLatin1StringView("id"));
    notice.category = Json::intValue(dictionary, QLatin1StringView("category"));
    notice.title = Json::text(dictionary, QLatin1StringView("title"));
    return notice;
}

/*
 * Reads the older notice reply: the envelope fields, then the announcement records.
 */
#include "Classes/Data/Model/Notice.h"

#include "Classes/Data/Json.h"

Notice Notice::initWithDictionary(const QJsonObject& dictionary)
{
    Notice notice;
    notice.readDictionary(dictionary);
    notice.annoucement = Json::records<Annoucement>(dictionary, QLatin1StringView("notice"));
    return notice;
}

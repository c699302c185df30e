/*
 * Reads the newest version the server knows: url, message and version as text, and the upgrade
 * flag as a number.
 */
#include "Classes/Data/Model/Version.h"

#include "Classes/Data/Json.h"

Version Version::initWithDictionary(const QJsonObject& dictionary)
{
    Version v;
    v.url = Json::text(dictionary, QLatin1StringView("url"));
    v.msg = Json::text(dictionary, QLatin1StringView("msg"));
    v.version = Json::text(dictionary, QLatin1StringView("version"));
    v.upgrade = Json::intValue(dictionary, QLatin1StringView("upgrade"));
    return v;
}

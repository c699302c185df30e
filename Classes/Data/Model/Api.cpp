/*
 * Reads where a city's server is, its credential text and its access level from the "api" object;
 * absent keys give an empty text or 0.
 */
#include "Classes/Data/Model/Api.h"

#include "Classes/Data/Json.h"

Api Api::initWithDictionary(const QJsonObject& dictionary)
{
    Api api;
    api.url = Json::text(dictionary, QLatin1StringView("url"));
    api.auth = Json::text(dictionary, QLatin1StringView("auth"));
    api.access_level = Json::intValue(dictionary, QLatin1StringView("access_level"));
    return api;
}

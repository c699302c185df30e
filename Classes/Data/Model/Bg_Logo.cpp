/*
 * Reads one start-screen image: its id and address at the top level, and its first and last shown
 * day from the nested "time" object; path stays empty here.
 */
#include "Classes/Data/Model/Bg_Logo.h"

#include "Classes/Data/Json.h"

Bg_Logo Bg_Logo::initWithDictionary(const QJsonObject& dictionary)
{
    Bg_Logo image;
    image._id = Json::intValue(dictionary, QLatin1StringView("id"));
    image.url = Json::text(dictionary, QLatin1StringView("url"));
    const QJsonObject time = Json::object(dictionary, QLatin1StringView("time"));
    image.start = Json::text(time, QLatin1StringView("start"));
    image.end = Json::text(time, QLatin1StringView("end"));
    return image;
}

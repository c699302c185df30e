/*
 * Reads the weather service's forecast object into text fields and three five-entry lists.
 */
#include "Classes/Services/WeatherForcastInfo.h"

#include "Classes/Data/Json.h"

namespace {

QString textOf(const QJsonObject& o, const QString& key)
{
    return Json::text(o.value(key));
}

}  // namespace

WeatherForcastInfo WeatherForcastInfo::initWithDictionary(const QJsonObject& weatherinfo)
{
    WeatherForcastInfo info;
    info.city = textOf(weatherinfo, QStringLiteral("city"));
    info.city_en = textOf(weatherinfo, QStringLiteral("city_en"));
    info.week = textOf(weatherinfo, QStringLiteral("week"));
    info.date = textOf(weatherinfo, QStringLiteral("date"));
    info.fchh = textOf(weatherinfo, QStringLiteral("fchh"));
    // Day 0 reads "temp2", "weather2" and "img3"; day 4 reads "temp6", "weather6" and "img11", so
    // the images take every other odd key.
    for (int day = 0; day < 5; ++day) {
        info.temp.append(textOf(weatherinfo, QStringLiteral("temp%1").arg(day + 2)));
        info.weather.append(textOf(weatherinfo, QStringLiteral("weather%1").arg(day + 2)));
        info.image.append(textOf(weatherinfo, QStringLiteral("img%1").arg(2 * day + 3)));
    }
    return info;
}

/*
 * Helpers for the weather screen: weekday names, matching a city to a weather-service code from
 * the bundled city list, picture names, the day-or-night test and the service URLs.
 */
#include "Classes/Services/WeatherRules.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

#include "Platform/Core/AppResources.h"
#include "Platform/Text/Pinyin.h"

namespace WeatherRules {

const QStringList& weekDays()
{
    static const QStringList days{QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                  QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                  QStringLiteral("星期日")};
    return days;
}

QString todayText(int currentWeekDay)
{
    // Here currentWeekDay counts Sunday as 1: an input of 2 gives index 0, "星期一", and 1 gives
    // index 6, "星期日". The extra +7 keeps negative input in range.
    return weekDays().at(((currentWeekDay + 5) % 7 + 7) % 7);
}

QString forecastDayText(int currentWeekDay, int row)
{
    // Row 0 is the day after today: currentWeekDay 2 with row 0 gives index 1, "星期二".
    return weekDays().at(((currentWeekDay + row + 6) % 7 + 7) % 7);
}

unsigned weatherCityCode(const QList<QPair<QString, QString>>& allcities, const QString& cityName,
                         const QString& cityCode)
{
    if (cityName.isEmpty())
        return 0;
    // An exact name match wins over the pinyin match below, and the first match in the sorted list
    // is the one taken.
    for (const auto& [code, name] : allcities) {
        if (name == cityName)
            return code.toUInt();
    }
    for (const auto& [code, name] : allcities) {
        if (Pinyin::fromChinese(name) == cityCode)
            return code.toUInt();
    }
    return 0;
}

QList<QPair<QString, QString>> loadAllCities()
{
    QFile file(AppResources::pathForResource(QStringLiteral("allcities"), QStringLiteral("json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    QList<QPair<QString, QString>> entries;
    for (auto it = object.begin(); it != object.end(); ++it)  // QJsonObject keeps its keys sorted
        entries.append({it.key(), it.value().toString()});
    // Pairs sort by code, then by name, so the lookups scan the list in a fixed order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

QString weatherImageName(const QString& name)
{
    // Only 1 to 16 letters, digits or underscores pass, so the result cannot carry path
    // characters.
    static const QRegularExpression allowed(QStringLiteral("\\A[0-9A-Za-z_]{1,16}\\z"));
    if (!allowed.match(name).hasMatch())
        return QString();
    return QStringLiteral("weather_day_") + name;
}

bool isDay(const QString& timeHMS)
{
    const QString format = QStringLiteral("HH:mm:ss");
    const QTime evening = QTime::fromString(QStringLiteral("18:00:00"), format);
    const QTime now = QTime::fromString(timeHMS, format);
    // A time that fails to parse counts as night, and 18:00:00 itself is already night.
    return now.isValid() && now < evening;
}

QString realTimeUrl(const QString& host, unsigned code)
{
    return host + QStringLiteral("/data/sk/%1.html").arg(code);
}

QString forecastUrl(const QString& mobileHost, unsigned code)
{
    return mobileHost + QStringLiteral("/data/%1.html").arg(code);
}

}  // namespace WeatherRules

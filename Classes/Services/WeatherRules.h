#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The weather screen's rules, apart from its views.
namespace WeatherRules {

// "星期一" .. "星期日", Monday first.
const QStringList& weekDays();
// The weekday text of the current-weather line, for a weekday number 1 (Sunday) .. 7 (Saturday).
QString todayText(int currentWeekDay);
// The weekday text of forecast row `row` (row 0 is tomorrow).
QString forecastDayText(int currentWeekDay, int row);

// The weather code of a city from the "allcities" entries (weather code text, city name), in
// the order given: the first entry named exactly `cityName`, else the first whose name in
// pinyin (Pinyin::fromChinese) equals `cityCode`, else 0. No name gives 0.
unsigned weatherCityCode(const QList<QPair<QString, QString>>& allcities, const QString& cityName,
                         const QString& cityCode);
// The "allcities" resource: its entries with keys in sorted order, so the lookup visits them
// the same way every run. Empty when the resource is missing or unreadable.
QList<QPair<QString, QString>> loadAllCities();

// "weather_day_<name>" for a forecast image name of [0-9A-Za-z_]{1,16}; empty for anything else.
QString weatherImageName(const QString& name);

// Day until 18:00:00: a time of day as "HH:mm:ss" before that hour. A text that is not such a
// time is not day.
bool isDay(const QString& timeHMS);

// The service's two paths.
QString realTimeUrl(const QString& host, unsigned code);
QString forecastUrl(const QString& mobileHost, unsigned code);

}  // namespace WeatherRules

#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The five-day forecast of the weather service's "weatherinfo" object. A key the reply lacks
// reads as the empty text, so the lists always hold five entries.
class WeatherForcastInfo {
public:
    QString city;
    QString city_en;
    QString week;
    QString date;
    QString fchh;
    QStringList temp;     // "temp2" .. "temp6"
    QStringList weather;  // "weather2" .. "weather6"
    QStringList image;    // "img3", "img5", .. "img11"

    static WeatherForcastInfo initWithDictionary(const QJsonObject& weatherinfo);
};

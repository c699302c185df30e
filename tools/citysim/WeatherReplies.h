#pragma once

#include <QJsonObject>
#include <QString>

namespace citysim {

// The public weather service's answers for the simulated city, served on the map server's
// port: "/data/sk/<code>.html" (current weather) and "/data/<code>.html" (five-day forecast).
// Only the city's own code is known; any other is answered 404.
namespace WeatherReplies {

inline constexpr unsigned kCityWeatherCode = 101210101;

QJsonObject current(const QString& cityName);
QJsonObject forecast(const QString& cityName);
// The code in a path's last part ("101210101.html"), 0 when there is none.
unsigned codeOfPath(const QString& path);

}  // namespace WeatherReplies
}  // namespace citysim

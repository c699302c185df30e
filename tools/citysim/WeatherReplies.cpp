/*
 * Builds fixed answers in the public weather service's JSON shape for the simulated city, and
 * reads the code out of a request path. Only the city name varies between calls. Both answers wrap
 * their fields in a "weatherinfo" object.
 */
#include "tools/citysim/WeatherReplies.h"

namespace citysim::WeatherReplies {

QJsonObject current(const QString& cityName)
{
    return QJsonObject{{QStringLiteral("weatherinfo"),
                        QJsonObject{{QStringLiteral("city"), cityName},
                                    {QStringLiteral("cityid"), QString::number(kCityWeatherCode)},
                                    {QStringLiteral("temp"), QStringLiteral("18")},
                                    {QStringLiteral("WD"), QStringLiteral("东南风")},
                                    {QStringLiteral("WS"), QStringLiteral("3级")},
                                    {QStringLiteral("SD"), QStringLiteral("65%")},
                                    {QStringLiteral("time"), QStringLiteral("08:00")}}}};
}

QJsonObject forecast(const QString& cityName)
{
    QJsonObject info{{QStringLiteral("city"), cityName},
                     {QStringLiteral("city_en"), QStringLiteral("rongzhou")},
                     {QStringLiteral("week"), QStringLiteral("星期六")},
                     {QStringLiteral("date"), QStringLiteral("")},
                     {QStringLiteral("fchh"), QStringLiteral("08")},
                     {QStringLiteral("img_single"), QStringLiteral("1")},
                     {QStringLiteral("img_title_single"), QStringLiteral("多云")}};
    // The three tables are read in parallel by day, so each needs six entries for the loop below.
    const char* weathers[] = {"多云", "晴", "小雨", "阴", "阵雨", "晴转多云"};
    const char* temps[] = {"22℃~15℃", "24℃~16℃", "19℃~14℃", "20℃~15℃", "21℃~16℃", "25℃~17℃"};
    const char* images[] = {"1", "0", "7", "2", "3", "0"};
    for (int day = 1; day <= 6; ++day) {
        info.insert(QStringLiteral("weather%1").arg(day), QString::fromUtf8(weathers[day - 1]));
        info.insert(QStringLiteral("temp%1").arg(day), QString::fromUtf8(temps[day - 1]));
        // Each day has two image fields: the odd-numbered one takes the day's image code and the
        // even-numbered one is always "99". Day 3, for example, fills img5 and img6.
        info.insert(QStringLiteral("img%1").arg(2 * day - 1), QString::fromLatin1(images[day - 1]));
        info.insert(QStringLiteral("img%1").arg(2 * day), QStringLiteral("99"));
    }
    return QJsonObject{{QStringLiteral("weatherinfo"), info}};
}

unsigned codeOfPath(const QString& path)
{
    QString last = path.section(QLatin1Char('/'), -1);
    // Five characters are removed whatever the suffix. A last part of "42.html" gives "42", and so
    // 42. A part with no number, or one shorter than five characters, leaves text that toUInt
    // turns into 0.
    last.chop(5);  // ".html"
    return last.toUInt();
}

}  // namespace citysim::WeatherReplies

/*
 * Small text and number rules for the located city and the get-off reminder, each a plain function
 * of its arguments.
 */
#include "Classes/App/LocationRules.h"

#include "Classes/Data/Model/AreaDetail.h"

namespace LocationRules {

double readCoordinate(double stored)
{
    // A stored 0 reads as 1.0, and every other value is returned unchanged.
    return stored == 0.0 ? 1.0 : stored;
}

QString stripCitySuffix(const QString& name)
{
    if (name.endsWith(QStringLiteral("市")) || name.endsWith(QStringLiteral("区"))
        || name.endsWith(QStringLiteral("县")))
        return name.chopped(1);
    return name;
}

std::optional<QString> matchLocatedCity(const QString& geocodedName, const QStringList& cityNames)
{
    if (geocodedName.isEmpty())
        return std::nullopt;
    // One suffix character is chopped, so a name ending in 市 loses it. The stripped text, not the
    // list's entry, is returned when any list name contains it.
    const QString stripped = stripCitySuffix(geocodedName);
    if (stripped.isEmpty())
        return std::nullopt;  // a bare "市" would match every city
    for (const QString& name : cityNames) {
        if (name.contains(stripped))
            return stripped;
    }
    return std::nullopt;
}

bool isSameCity(const QString& locatedCity, const QString& selectedCityName)
{
    return !locatedCity.isEmpty() && !selectedCityName.isEmpty() && selectedCityName.contains(locatedCity);
}

std::optional<std::pair<double, double>> cityCentre(const AreaDetail& city)
{
    if (city.pos.size() != 2)
        return std::nullopt;
    // Read as the phone reads a text as a float: a text that is no number reads 0.
    const double lon = double(city.pos.at(0).toFloat());
    const double lat = double(city.pos.at(1).toFloat());
    return std::make_pair(lat, lon);
}

bool isReminderArmed(int offid)
{
    return offid != 0;
}

bool reminderReached(double metres, int settingDis)
{
    // The check is inclusive: 500 m with a setting of 500 counts as reached.
    return metres <= double(settingDis);
}

QString reminderAlertMessage(const QString& stationName)
{
    if (stationName.isEmpty())
        return reminderNotificationText();
    return QStringLiteral("您设置的下车站:【%1】到了,请准备.").arg(stationName);
}

QString reminderNotificationText()
{
    return QStringLiteral("您设置的下车站到了,请准备下车。");
}

}  // namespace LocationRules

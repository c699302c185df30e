#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class AreaDetail;

// What the position, the located city and the get-off reminder decide.
namespace LocationRules {

// A position the delegate holds: 0 in either coordinate means no fix, and readers see 1.
double readCoordinate(double stored);

// A geocoded name without one trailing "市", "区" or "县".
QString stripCitySuffix(const QString& name);
// The stripped name when a city-list name (in table order) contains it; nothing otherwise
// (and nothing for an empty name).
std::optional<QString> matchLocatedCity(const QString& geocodedName, const QStringList& cityNames);
// The located city is known and the selected city's name contains it.
bool isSameCity(const QString& locatedCity, const QString& selectedCityName);

// The city centre (latitude, longitude) from a city record whose "pos" has exactly two items
// ([longitude, latitude]).
std::optional<std::pair<double, double>> cityCentre(const AreaDetail& city);

// The reminder is armed while its station id is not 0.
bool isReminderArmed(int offid);
// A fix `metres` from the station fires a reminder set to `settingDis` metres.
bool reminderReached(double metres, int settingDis);
// The alert's message for the station name; the general text without a name.
QString reminderAlertMessage(const QString& stationName);
// The local notification's text.
QString reminderNotificationText();

}  // namespace LocationRules

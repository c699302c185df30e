/*
 * Builds an end station of a line: the id and name through StationBase, then category, latitude
 * and longitude kept as text.
 */
#include "Classes/Data/Model/StationInLineInStation.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

StationInLineInStation StationInLineInStation::initWithDictionary(const QJsonObject& dic)
{
    StationInLineInStation station;
    // Assigning through the base reference fills only the StationBase part, so the fields added
    // here are set afterwards without being overwritten.
    static_cast<StationBase&>(station) = StationBase::initWithDictionary(dic);
    station.category = Json::text(dic, "category"_L1);
    station.lat = Json::text(dic, "lat"_L1);
    station.lon = Json::text(dic, "lon"_L1);
    return station;
}

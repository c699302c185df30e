/*
 * Reads a station's line record: its name, id, category, timetable texts and fare as text, plus
 * its two end stations parsed from nested objects.
 */
#include "Classes/Data/Model/LineInStation.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineInStation LineInStation::initWithDictionary(const QJsonObject& dic)
{
    LineInStation line;
    line.name = Json::text(dic, "name"_L1);
    line.lineId = Json::text(dic, "id"_L1);
    line.category = Json::text(dic, "category"_L1);
    line.leave_time = Json::text(dic, "leave_time"_L1);
    line.start_time = Json::text(dic, "start_time"_L1);
    line.end_time = Json::text(dic, "end_time"_L1);
    line.from_time = Json::text(dic, "from_time"_L1);
    line.to_time = Json::text(dic, "to_time"_L1);
    line.fare = Json::text(dic, "fare"_L1);
    // "from_station" and "to_station" are objects of their own, each handed to
    // StationInLineInStation.
    line.fromStation = StationInLineInStation::initWithDictionary(Json::object(dic, "from_station"_L1));
    line.toStation = StationInLineInStation::initWithDictionary(Json::object(dic, "to_station"_L1));
    return line;
}

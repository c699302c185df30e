/*
 * Reads a station's numeric id from "id" and its name; pinyin is not set here.
 */
#include "Classes/Data/Model/StationBase.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

StationBase StationBase::initWithDictionary(const QJsonObject& dic)
{
    StationBase station;
    station.stationId = Json::intValue(dic, "id"_L1);
    station.name = Json::text(dic, "name"_L1);
    return station;
}

/*
 * Reads where one bus stands on a line: its station number, its stop flag, and its vehicles, which
 * come from the singular key "vehicle".
 */
#include "Classes/Data/Model/Status.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

Status Status::initWithDictionary(const QJsonObject& dic)
{
    Status status;
    status.sno = Json::intValue(dic, "sno"_L1);
    status.stop = Json::intValue(dic, "stop"_L1);
    status.Vehicles = Json::records<Vehicle>(dic, "vehicle"_L1);
    return status;
}

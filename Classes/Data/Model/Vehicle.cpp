/*
 * Reads one bus's distance figure from "dis" and its position list from "pos".
 */
#include "Classes/Data/Model/Vehicle.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

Vehicle Vehicle::initWithDictionary(const QJsonObject& dic)
{
    Vehicle vehicle;
    vehicle.dis = Json::intValue(dic, "dis"_L1);
    vehicle.pos = Json::numberList(dic, "pos"_L1);
    return vehicle;
}

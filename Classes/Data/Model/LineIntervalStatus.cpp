#include "Classes/Data/Model/LineIntervalStatus.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads a line with interval, then the bus state from its nested "status" object.
LineIntervalStatus LineIntervalStatus::initWithDictionary(const QJsonObject& dic)
{
    LineIntervalStatus line;
    static_cast<LineInterval&>(line) = LineInterval::initWithDictionary(dic);
    line.status = Status::initWithDictionary(Json::object(dic, "status"_L1));
    return line;
}

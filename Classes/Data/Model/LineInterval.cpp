#include "Classes/Data/Model/LineInterval.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads a line with its interval and nearest-bus distance on top of the LineBase fields.
LineInterval LineInterval::initWithDictionary(const QJsonObject& dic)
{
    LineInterval line;
    static_cast<LineBase&>(line) = LineBase::initWithDictionary(dic);
    line.interval = Json::intValue(dic, "interval"_L1);
    line.latest = Json::int64Value(dic, "latest"_L1, -1);
    return line;
}

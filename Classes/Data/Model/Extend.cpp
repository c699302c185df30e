/*
 * Reads the lines and stations a plan's detail refers to, each list from its own key.
 */
#include "Classes/Data/Model/Extend.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

Extend Extend::initWithDictionary(const QJsonObject& dic)
{
    Extend extend;
    extend.line = Json::records<LineInExtend>(dic, "line"_L1);
    extend.station = Json::records<StationTypePos>(dic, "station"_L1);
    return extend;
}

/*
 * Reads a line direction from a server object: "id", "sid" and "name". The derived line records
 * call this first to fill their base part.
 */
#include "Classes/Data/Model/LineBase.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineBase LineBase::initWithDictionary(const QJsonObject& dic)
{
    LineBase line;
    line.lineId = Json::intValue(dic, "id"_L1);
    line.sid = Json::intValue(dic, "sid"_L1);
    line.name = Json::text(dic, "name"_L1);
    return line;
}

/*
 * Reads a real-time line header: the LineBase fields, then "next_time" and "run" as text.
 */
#include "Classes/Data/Model/LineInLineHomeSimple.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineInLineHomeSimple LineInLineHomeSimple::initWithDictionary(const QJsonObject& dic)
{
    LineInLineHomeSimple line;
    static_cast<LineBase&>(line) = LineBase::initWithDictionary(dic);
    line.nextTime = Json::text(dic, "next_time"_L1);
    line.run = Json::text(dic, "run"_L1);
    return line;
}

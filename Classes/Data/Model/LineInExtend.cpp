/*
 * Reads a journey-plan line: first its LineTypeRun part from the same object, then its end
 * stations and timetable texts.
 */
#include "Classes/Data/Model/LineInExtend.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineInExtend LineInExtend::initWithDictionary(const QJsonObject& dic)
{
    LineInExtend line;
    // Assigning through the base reference fills only the inherited fields, which the lines below
    // do not touch.
    static_cast<LineTypeRun&>(line) = LineTypeRun::initWithDictionary(dic);
    line.from = Json::text(dic, "from"_L1);
    line.to = Json::text(dic, "to"_L1);
    line.first_time = Json::text(dic, "first_time"_L1);
    line.last_time = Json::text(dic, "last_time"_L1);
    return line;
}

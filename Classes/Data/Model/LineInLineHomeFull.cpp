/*
 * Reads a full line header. The simple header's fields come from the same object, then the count,
 * kind, timetable and fare are added as text.
 */
#include "Classes/Data/Model/LineInLineHomeFull.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineInLineHomeFull LineInLineHomeFull::initWithDictionary(const QJsonObject& dic)
{
    LineInLineHomeFull line;
    static_cast<LineInLineHomeSimple&>(line) = LineInLineHomeSimple::initWithDictionary(dic);
    line.staCount = Json::text(dic, "sta_count"_L1);
    line.type = Json::text(dic, "type"_L1);
    // The server key is "first_time", while the field keeps its own spelling.
    line.fistTime = Json::text(dic, "first_time"_L1);
    line.lastTime = Json::text(dic, "last_time"_L1);
    line.ticketprice = Json::text(dic, "ticketprice"_L1);
    return line;
}

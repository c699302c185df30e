/*
 * Builds a line's full view from a reply object (header under "line", stations under "sta") or
 * from a station list alone.
 */
#include "Classes/Data/Model/LineHomeFull.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineHomeFull LineHomeFull::initWithDictionary(const QJsonObject& dic)
{
    LineHomeFull home;
    home.lineInLineHomeFull = LineInLineHomeFull::initWithDictionary(Json::object(dic, "line"_L1));
    home.staInLineHome = Json::records<StationTypePos>(dic, "sta"_L1);
    return home;
}

LineHomeFull LineHomeFull::initStaInLineHomeArray(const QList<StationTypePos>& stations)
{
    LineHomeFull home;
    // The header stays default-constructed, since only the stations are known.
    home.staInLineHome = stations;
    return home;
}

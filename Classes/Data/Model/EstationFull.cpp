/*
 * Reads the full real-time reply of a line at a station, or makes an empty one that holds only a
 * known station list.
 */
#include "Classes/Data/Model/EstationFull.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

EstationFull EstationFull::initWithDictionary(const QJsonObject& dic)
{
    EstationFull full;
    // Assigning to the base part copies the shared fields and leaves lineHome, linePassArray and
    // offSid at their defaults for the next steps.
    static_cast<EstationBase&>(full) = EstationBase::initWithDictionary(dic);
    full.lineHome = LineHomeFull::initWithDictionary(Json::object(dic, "line_home"_L1));
    full.linePassArray = Json::records<LineBase>(dic, "line_pass"_L1);
    return full;
}

EstationFull EstationFull::initWithLineHomeFullWithStations(const QList<StationTypePos>& stations)
{
    // No buses and a request id of 0, so a nearest-bus text built from this record reads as no
    // information until a reply arrives.
    EstationFull full;
    full.lineHome = LineHomeFull::initStaInLineHomeArray(stations);
    return full;
}

/*
 * Reads one direction of a line at a station from its reply object; times and ends are copied as
 * text, and the nearest-bus state is read only when the reply carries it.
 */
#include "Classes/Data/Model/Dire.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

Dire Dire::initWithDictionary(const QJsonObject& dic)
{
    Dire dire;
    dire.run = Json::text(dic, "run"_L1);
    dire.firstTime = Json::text(dic, "first_time"_L1);
    dire.lastTime = Json::text(dic, "last_time"_L1);
    dire.from = Json::text(dic, "from"_L1);
    dire.to = Json::text(dic, "to"_L1);
    dire.lid = Json::idValue(dic, "lid"_L1);
    dire.sid = Json::intValue(dic, "sid"_L1);
    // When "latest" is absent the value is -1, the same as "unknown".
    dire.latest = Json::int64Value(dic, "latest"_L1, -1);
    // Without this check status stays empty rather than holding a record read from a missing
    // object.
    if (Json::has(dic, "status"_L1))
        dire.status = Status::initWithDictionary(Json::object(dic, "status"_L1));
    return dire;
}

#include "Classes/Data/Model/Sta2Sta.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads the start and end names and each plan of a journey search.
Sta2Sta Sta2Sta::initWithDictionary(const QJsonObject& dic)
{
    Sta2Sta journey;
    journey.from = Json::text(dic, "from"_L1);
    journey.to = Json::text(dic, "to"_L1);
    journey.solution = Json::records<Solution>(dic, "solution"_L1);
    return journey;
}

#include "Classes/Data/Model/Sta2StaDetail.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads a plan's detail: the station ids, the plans, and the lines and stations under "extend".
Sta2StaDetail Sta2StaDetail::initWithDictionary(const QJsonObject& dic)
{
    Sta2StaDetail detail;
    detail.fromId = Json::intValue(dic, "from_id"_L1);
    detail.toId = Json::intValue(dic, "to_id"_L1);
    detail.solution = Json::records<Solution>(dic, "solution"_L1);
    detail.extend = Extend::initWithDictionary(Json::object(dic, "extend"_L1));
    return detail;
}

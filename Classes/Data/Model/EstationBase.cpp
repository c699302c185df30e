/*
 * Reads the fields every real-time reply shares; the full and light replies copy this result into
 * their base part before reading "line_home".
 */
#include "Classes/Data/Model/EstationBase.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

EstationBase EstationBase::initWithDictionary(const QJsonObject& dic)
{
    EstationBase base;
    base.type = Json::text(dic, "type"_L1);
    base.oppsite = Opposite::initWithDictionary(Json::object(dic, "opposite_dire"_L1));
    base.reqStaId = Json::intValue(dic, "req_sta_id"_L1);
    base.statusArray = Json::records<Status>(dic, "status"_L1);
    return base;
}

/*
 * Reads an opposite direction's line id and station id from a server object.
 */
#include "Classes/Data/Model/Opposite.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

Opposite Opposite::initWithDictionary(const QJsonObject& dic)
{
    Opposite opposite;
    opposite.lid = Json::intValue(dic, "lid"_L1);
    opposite.sid = Json::intValue(dic, "sid"_L1);
    return opposite;
}

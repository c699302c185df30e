/*
 * Reads the light line reply, whose only part is the header under "line".
 */
#include "Classes/Data/Model/LineHomeSimple.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineHomeSimple LineHomeSimple::initWithDictionary(const QJsonObject& dic)
{
    LineHomeSimple home;
    home.lineInLineHomeSimple = LineInLineHomeSimple::initWithDictionary(Json::object(dic, "line"_L1));
    return home;
}

/*
 * Reads the light real-time reply: the shared fields into the base part, then only the light line
 * header from "line_home".
 */
#include "Classes/Data/Model/EstationSimple.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

EstationSimple EstationSimple::initWithDictionary(const QJsonObject& dic)
{
    EstationSimple simple;
    static_cast<EstationBase&>(simple) = EstationBase::initWithDictionary(dic);
    simple.lineHome = LineHomeSimple::initWithDictionary(Json::object(dic, "line_home"_L1));
    return simple;
}

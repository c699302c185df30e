/*
 * Reads a name search's match count from "row_count" and its matches from "stas", each read as a
 * StationTypePos.
 */
#include "Classes/Data/Model/StationFuzzy.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

StationFuzzy StationFuzzy::initWithDictionary(const QJsonObject& dic)
{
    StationFuzzy fuzzy;
    fuzzy.row_count = Json::intValue(dic, "row_count"_L1);
    fuzzy.stas = Json::records<StationTypePos>(dic, "stas"_L1);
    return fuzzy;
}

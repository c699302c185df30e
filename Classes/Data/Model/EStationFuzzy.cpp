/*
 * Reads the lines a fuzzy search matched, one LineTypeRun per item of "line".
 */
#include "Classes/Data/Model/EStationFuzzy.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

EStationFuzzy EStationFuzzy::initWithDictionary(const QJsonObject& dic)
{
    EStationFuzzy fuzzy;
    fuzzy.lineTypeRuns = Json::records<LineTypeRun>(dic, "line"_L1);
    return fuzzy;
}

#include "Classes/Data/Model/Solution.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads one journey plan: its id, type and transfer station, the direct lines, and the two
// transfer legs.
Solution Solution::initWithDictionary(const QJsonObject& dic)
{
    Solution solution;
    solution.sId = Json::text(dic, "id"_L1);
    solution.type = Json::text(dic, "type"_L1);
    solution.switchId = Json::intValue(dic, "switch_id"_L1);
    solution.switchStation = Json::text(dic, "switch_name"_L1);
    solution.lineInSolutions = Json::records<LineIntervalStatusFull>(dic, "line"_L1);
    // Both sections are always built, even when the arrays are missing, so sectionInSolutions
    // always has two entries.
    solution.sectionInSolutions = {Section::initWithSetionDictionary(Json::array(dic, "section1"_L1)),
                                   Section::initWithSetionDictionary(Json::array(dic, "section2"_L1))};
    return solution;
}

#include "Classes/Data/Model/LineIntervalStatusFull.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads a plan leg line: its LineIntervalStatus part, then the boarding and exit ids and the leg
// distance.
LineIntervalStatusFull LineIntervalStatusFull::initWithDictionary(const QJsonObject& dic)
{
    LineIntervalStatusFull line;
    static_cast<LineIntervalStatus&>(line) = LineIntervalStatus::initWithDictionary(dic);
    line.lid = Json::intValue(dic, "lid"_L1);
    line.on_id = Json::intValue(dic, "on_id"_L1);
    line.off_id = Json::intValue(dic, "off_id"_L1);
    // The cast through float rounds to single precision, e.g. 0.1 becomes about 0.10000000149.
    line.dis = double(float(Json::doubleValue(dic, "dis"_L1)));
    return line;
}

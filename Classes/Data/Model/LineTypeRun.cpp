#include "Classes/Data/Model/LineTypeRun.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

// Reads a search-list line: the LineBase fields, then its "type" and "run" texts.
LineTypeRun LineTypeRun::initWithDictionary(const QJsonObject& dic)
{
    LineTypeRun line;
    static_cast<LineBase&>(line) = LineBase::initWithDictionary(dic);
    line.type = Json::text(dic, "type"_L1);
    line.run = Json::text(dic, "run"_L1);
    return line;
}

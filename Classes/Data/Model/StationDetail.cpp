#include "Classes/Data/Model/StationDetail.h"

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

StationDetail StationDetail::initWithDictionary(const QJsonObject& dic)
{
    StationDetail detail;
    static_cast<StationTypePos&>(detail) = StationTypePos::initWithDictionary(Json::object(dic, "sta"_L1));
    detail.lines = Json::records<LineInSta>(dic, "line"_L1);
    // A direction without a line id names no line to open.
    for (LineInSta& line : detail.lines)
        line.dire.removeIf([](const Dire& dire) { return dire.lid <= 0; });
    return detail;
}

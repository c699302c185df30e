/*
 * Turns a later launch's handshake reply into a StartRecord. A reply whose successOf is 0 gives
 * none. Otherwise the common start-up fields come from "result", then each part shown around the
 * city is read from its own key: the city record, search history, start screen, feedback, notices,
 * find cells and place categories.
 */
#include "Classes/Data/Model/StartRecord.h"

#include "Classes/Data/Json.h"

std::optional<StartRecord> StartRecord::initWithDictionary(const QJsonObject& reply)
{
    if (successOf(reply) == 0)
        return std::nullopt;
    const QJsonObject result = Json::object(reply, QLatin1StringView("result"));
    StartRecord record;
    record.readStartUp(result);
    record.area_detail = AreaDetail::initWithDictionary(Json::object(result, QLatin1StringView("area_detail")));
    record.search_his = SearchHis::initWithDictionary(Json::object(result, QLatin1StringView("search_his")));
    record.start_screen = StartScreen::initWithDictionary(Json::object(result, QLatin1StringView("start_screen")));
    record.feedbck = Json::records<Feedback>(result, QLatin1StringView("feedback"));
    record.notices = Json::records<TLNotice>(result, QLatin1StringView("notice"));
    // "find" is taken as a raw array, and HomeCell::findFromJson splits it into rows of cells.
    record.find = HomeCell::findFromJson(Json::array(result, QLatin1StringView("find")));
    record.poi_category = Json::records<BaseArea>(result, QLatin1StringView("poi_category"));
    return record;
}

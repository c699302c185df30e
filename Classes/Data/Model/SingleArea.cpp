/*
 * Reads a city-switch reply, rejecting unsuccessful ones, then parses each part from its object
 * under "result".
 */
#include "Classes/Data/Model/SingleArea.h"

#include "Classes/Data/Json.h"

std::optional<SingleArea> SingleArea::initWithDictionary(const QJsonObject& reply)
{
    if (successOf(reply) == 0)
        return std::nullopt;
    // Every part below comes from "result", not from the top-level reply.
    const QJsonObject result = Json::object(reply, QLatin1StringView("result"));
    SingleArea area;
    // The envelope fields are read from "result" as well.
    area.readDictionary(result);
    area.area_detail = AreaDetail::initWithDictionary(Json::object(result, QLatin1StringView("area_detail")));
    area.search_his = SearchHis::initWithDictionary(Json::object(result, QLatin1StringView("search_his")));
    area.start_screen = StartScreen::initWithDictionary(Json::object(result, QLatin1StringView("start_screen")));
    area.notices = Json::records<TLNotice>(result, QLatin1StringView("notice"));
    area.poi_category = Json::records<BaseArea>(result, QLatin1StringView("poi_category"));
    area.find = HomeCell::findFromJson(Json::array(result, QLatin1StringView("find")));
    return area;
}

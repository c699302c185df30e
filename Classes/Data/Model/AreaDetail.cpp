/*
 * Builds one city's configuration from its reply object. Plain keys are read directly, while the
 * nested "api" object and the "bus" and "taxi" lists go to their own record readers.
 */
#include "Classes/Data/Model/AreaDetail.h"

#include "Classes/Data/Json.h"

AreaDetail AreaDetail::initWithDictionary(const QJsonObject& dictionary)
{
    AreaDetail detail;
    detail.code = Json::text(dictionary, QLatin1StringView("code"));
    detail.name = Json::text(dictionary, QLatin1StringView("name"));
    detail.status = Json::intValue(dictionary, QLatin1StringView("status"));
    detail.offer_level = Json::intValue(dictionary, QLatin1StringView("offer_level"));
    detail.static_data_md5 = Json::text(dictionary, QLatin1StringView("static_data_md5"));
    detail.pos = Json::textList(dictionary, QLatin1StringView("pos"));
    // An absent "api", or one that is not an object, gives an empty object, so the Api still comes
    // out with empty texts and 0.
    detail.api = Api::initWithDictionary(Json::object(dictionary, QLatin1StringView("api")));
    // Passing the empty text keeps wap non-null even when the key is missing or null.
    detail.wap = Json::text(dictionary, QLatin1StringView("wap"), QStringLiteral(""));
    detail.bus = Json::records<BusSupport>(dictionary, QLatin1StringView("bus"));
    detail.taxi = Json::records<TaxiSupport>(dictionary, QLatin1StringView("taxi"));
    // The second name of "discernible" is the one the map provider knows the city by.
    const QJsonArray discernible = Json::array(dictionary, QLatin1StringView("discernible"));
    // A list of a single name leaves realCityName null.
    if (discernible.size() > 1)
        detail.realCityName = Json::text(discernible.at(1));
    return detail;
}

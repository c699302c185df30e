/*
 * Reads a country of the area list and builds its provinces from the "province" array, handing
 * each one the country's name and code.
 */
#include "Classes/Data/Model/Country.h"

#include "Classes/Data/Json.h"

Country Country::initWithDictionary(const QJsonObject& dictionary)
{
    Country country;
    country.readArea(dictionary);
    const QJsonArray items = Json::array(dictionary, QLatin1StringView("province"));
    country.provinces.reserve(items.size());
    // Items that are not objects are skipped, so provinces can be fewer than the array's items;
    // readArea has already set name and code here.
    for (const QJsonValue& item : items) {
        if (item.isObject())
            country.provinces.append(Province::initWithDictionary(item.toObject(), country.name, country.code));
    }
    return country;
}

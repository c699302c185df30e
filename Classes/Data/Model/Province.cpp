/*
 * Reads a province's area fields, then each of its cities, passing the country's and the
 * province's names and codes down to every city.
 */
#include "Classes/Data/Model/Province.h"

#include "Classes/Data/Json.h"

Province Province::initWithDictionary(const QJsonObject& dictionary, const QString& countryName,
                                      const QString& countryCode)
{
    Province province;
    province.readArea(dictionary);
    const QJsonArray items = Json::array(dictionary, QLatin1StringView("city"));
    province.cities.reserve(items.size());
    for (const QJsonValue& item : items) {
        // Entries that are not objects are skipped, so cities can be fewer than items.
        if (item.isObject())
            province.cities.append(
                City::initWithDictionary(item.toObject(), countryName, countryCode, province.name, province.code));
    }
    return province;
}

/*
 * Reads the tree of countries, provinces and cities, then walks the same raw object a second time
 * to check that every level was fully readable. Json::records drops items that are not objects
 * without a word. isReadableTree finds those dropped or malformed entries and reports them through
 * hasUnreadableEntry.
 */
#include "Classes/Data/Model/AreaList.h"

#include <QJsonArray>

#include "Classes/Data/Json.h"

namespace {

// The object items under `key`; false when the value is there but is no list, or holds an item
// that is no object. A missing key is an empty list.
bool readableItems(const QJsonObject& parent, QLatin1StringView key, QList<QJsonObject>& items)
{
    const QJsonValue value = parent.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    // A text or number where a list belongs is unreadable, unlike a missing key.
    if (!value.isArray())
        return false;
    for (const QJsonValue& item : value.toArray()) {
        // One item that is not an object fails the whole tree at once; the caller stops at the
        // first such item.
        if (!item.isObject())
            return false;
        items.append(item.toObject());
    }
    return true;
}

bool isReadableTree(const QJsonObject& list)
{
    QList<QJsonObject> countries;
    if (!readableItems(list, QLatin1StringView("country"), countries))
        return false;
    for (const QJsonObject& country : std::as_const(countries)) {
        QList<QJsonObject> provinces;
        if (!readableItems(country, QLatin1StringView("province"), provinces))
            return false;
        for (const QJsonObject& province : std::as_const(provinces)) {
            QList<QJsonObject> cities;
            if (!readableItems(province, QLatin1StringView("city"), cities))
                return false;
            for (const QJsonObject& city : std::as_const(cities)) {
                const QJsonValue code = city.value(QLatin1StringView("code"));
                // A code given as the number 12 fails here, even though Json::text would read it
                // as "12".
                if (!code.isString() || code.toString().isEmpty())
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

AreaList AreaList::initWithDictionary(const QJsonObject& dictionary)
{
    AreaList list;
    const QJsonValue version = dictionary.value(QLatin1StringView("valid_md5"));
    if (version.isString())
        list.valid_md5 = version.toString();
    list.countries = Json::records<Country>(dictionary, QLatin1StringView("country"));
    list.hasUnreadableEntry = !isReadableTree(dictionary);
    return list;
}

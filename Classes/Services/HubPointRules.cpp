/*
 * Turns server and resource data into hub-point screen values: station names, the four own-place
 * kinds, and the insertion spot in a tile list.
 */
#include "Classes/Services/HubPointRules.h"

#include "Classes/Services/MoreMenus.h"

namespace HubPointRules {

QStringList stationsOf(const QJsonArray& sta)
{
    QStringList names;
    for (const QJsonValue& value : sta) {
        // Numbers are written with up to 15 significant digits in 'g' form, so 101 becomes "101"
        // and 3.5 becomes "3.5".
        if (value.isString())
            names.append(value.toString());
        else if (value.isDouble())
            names.append(QString::number(value.toDouble(), 'g', 15));
    }
    return names;
}

QList<CustomPoi> ownPlaceKinds(const QStringList& names)
{
    const unsigned types[] = {CustomPoi::Home, CustomPoi::Work, CustomPoi::School, CustomPoi::Other};
    QList<CustomPoi> kinds;
    for (int i = 0; i < 4; ++i) {
        CustomPoi poi;
        poi.setName(names.value(i));
        poi.type = types[i];
        kinds.append(poi);
    }
    return kinds;
}

QStringList customPoiTypeNames()
{
    return MoreMenus::stringListResource(QStringLiteral("CustomPoiType"));
}

int insertionIndex(const QList<CustomPoi>& tiles)
{
    // A list [Home, Add] gives 1 and an empty list gives 0.
    if (!tiles.isEmpty() && tiles.last().type == CustomPoi::Add)
        return static_cast<int>(tiles.size()) - 1;
    return static_cast<int>(tiles.size());
}

}  // namespace HubPointRules

/*
 * Makes places either from server objects, which carry their own distance, or from local data,
 * where putDistance measures the distance from the rider's position via DataContext and
 * GeoDistance.
 */
#include "Classes/Data/Model/PoiListItem.h"

#include "Classes/Data/DataContext.h"
#include "Classes/Data/GeoDistance.h"
#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

PoiListItem PoiListItem::initWithDictionary(const QJsonObject& dic)
{
    PoiListItem item;
    item.category = Json::text(dic, "category"_L1);
    item._id = Json::text(dic, "id"_L1);
    item.name = Json::text(dic, "name"_L1);
    item.pos = Json::numberList(dic, "pos"_L1);
    item.distance = Json::doubleValue(dic, "distance"_L1);
    return item;
}

PoiListItem PoiListItem::initWithWithId(const QString& id, const QString& name, const QList<double>& pos)
{
    PoiListItem item;
    item._id = id;
    item.name = name;
    item.pos = pos;
    // Local places get no distance from the server, so it is computed here.
    item.putDistance();
    return item;
}

void PoiListItem::putDistance()
{
    // Needs both coordinates; pos is [longitude, latitude].
    if (pos.size() < 2)
        return;
    const double riderLat = DataContext::currentLat();
    const double riderLon = DataContext::currentLon();
    const double lat = pos[1];
    const double lon = pos[0];
    if (riderLat == 1.0 || lat == 1.0)
        return;
    // The result is divided by 1000 to give kilometres, e.g. 1530 gives 1.53.
    distance = GeoDistance::getDisFromLat1(riderLat, riderLon, lat, lon) / 1000.0;
}

/*
 * Keeps the registered screen makers and the nearby-station query in function-local statics, so
 * each is built on first use and shared by every caller. The setters replace what is stored. The
 * make and ask functions call the stored function when one is set, and otherwise return null or do
 * nothing, so calls made before registration have no effect.
 */
#include "Classes/Services/ServiceScreens.h"

#include <QHash>

namespace ServiceScreens {

namespace {
QHash<int, Maker>& makers()
{
    static QHash<int, Maker> table;
    return table;
}
StationNamingMaker& namingMaker()
{
    static StationNamingMaker maker;
    return maker;
}
JourneyMaker& journeyMaker()
{
    static JourneyMaker maker;
    return maker;
}
NearbyQuery& nearbyQuery()
{
    static NearbyQuery query;
    return query;
}
}  // namespace

void setNearbyQuery(NearbyQuery query)
{
    nearbyQuery() = std::move(query);
}

void findNearbyStations(QObject* owner, double lon, double lat, NearbyAnswer answer)
{
    if (owner && nearbyQuery())
        nearbyQuery()(owner, lon, lat, std::move(answer));
}

void setStationNamingMaker(StationNamingMaker maker)
{
    namingMaker() = std::move(maker);
}

ViewController* makeStationNaming(const CustomPoi& poi, NamingDone done)
{
    return namingMaker() ? namingMaker()(poi, std::move(done)) : nullptr;
}

void setJourneyMaker(JourneyMaker maker)
{
    journeyMaker() = std::move(maker);
}

ViewController* makeJourney(const QString& from, const QString& to)
{
    return journeyMaker() ? journeyMaker()(from, to) : nullptr;
}

void setMaker(Screen screen, Maker maker)
{
    makers().insert(static_cast<int>(screen), std::move(maker));
}

// value() returns an empty Maker for a screen never registered, and an empty Maker tests false, so
// make() returns null.
ViewController* make(Screen screen)
{
    const Maker maker = makers().value(static_cast<int>(screen));
    return maker ? maker() : nullptr;
}

}  // namespace ServiceScreens

/*
 * Holds the shared part of the offline-map manager: creation through a replaceable factory whose
 * default is the HTTP manager, catalogue search and local-map lookup built on the subclass's
 * lists, and delegate reports deferred to the main thread.
 */
#include "Platform/Map/OfflineMapManager.h"

#include <QPointer>

#include "Platform/Core/Dispatch.h"
#include "Platform/Map/HttpOfflineMapManager.h"

std::unique_ptr<OfflineMapManager> OfflineMapManager::create()
{
    return MapServiceFactory<OfflineMapManager>::make([] { return std::make_unique<HttpOfflineMapManager>(); });
}

void OfflineMapManager::setFactory(MapServiceFactory<OfflineMapManager>::Factory factory)
{
    MapServiceFactory<OfflineMapManager>::set(std::move(factory));
}

QList<OfflineCityRecord> OfflineMapManager::searchCity(const QString& cityName) const
{
    QList<OfflineCityRecord> out;
    // An empty text would be contained in every name, so it matches nothing instead.
    if (cityName.isEmpty())
        return out;
    for (const OfflineCityRecord& city : getOfflineCityList())
        if (city.cityName.contains(cityName))
            out.append(city);
    return out;
}

OfflineUpdateElement OfflineMapManager::getUpdateInfo(int cityId) const
{
    for (const OfflineUpdateElement& e : getAllUpdateInfo())
        if (e.cityID == cityId)
            return e;
    return {};
}

void OfflineMapManager::report(int type, int cityId)
{
    // The guarded pointer drops a report whose manager is destroyed before it runs, and the
    // delegate is looked up only when it runs.
    QPointer<OfflineMapManager> self(this);
    Dispatch::toMainThread(this, [self, type, cityId] {
        if (self)
            if (auto* d = self->_delegate.get())
                d->onGetOfflineMapState(type, cityId);
    });
}

/*
 * Wraps the device location service, passing each fix to the optional delegate and to MapView. It
 * also keeps a registry of live instances, so current() returns the newest one. Construction
 * registers the instance; destruction unregisters it, detaches it and stops the underlying
 * service.
 */
#include "Platform/Map/MapLocationService.h"

#include <vector>

#include "Platform/Map/MapView.h"

namespace {
std::vector<const MapLocationService*>& liveServices()
{
    static std::vector<const MapLocationService*> services;
    return services;
}
}  // namespace

MapLocationService::MapLocationService() : _service(LocationService::create())
{
    _service->setDelegate(this);
    liveServices().push_back(this);
}

MapLocationService::~MapLocationService()
{
    // The instance is removed wherever it sits, so when the newest one is destroyed, current()
    // falls back to the previous one.
    std::erase(liveServices(), this);
    _service->setDelegate(nullptr);
    _service->stop();
}

const MapLocationService* MapLocationService::current()
{
    return liveServices().empty() ? nullptr : liveServices().back();
}

void MapLocationService::startUserLocationService()
{
    _service->start();
    // The updating flag is set without waiting for a first fix.
    _userLocation.updating = true;
}

void MapLocationService::stopUserLocationService()
{
    _service->stop();
    _userLocation.updating = false;
}

bool MapLocationService::isUserLocationServiceStarted() const
{
    return _service->isStarted();
}

void MapLocationService::locationServiceDidUpdate(LocationService*, const LocationFix& fix)
{
    _userLocation.location = fix;
    // Both receivers get this one copy, so both see the same location even if the delegate changes
    // this service's state.
    const UserLocation location = _userLocation;
    if (MapLocationServiceDelegate* d = _delegate.get())
        d->didUpdateUserLocation(location);
    MapView::deliverUserLocation(location);
}

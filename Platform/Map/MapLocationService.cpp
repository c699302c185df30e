#include "Platform/Map/MapLocationService.h"

MapLocationService::MapLocationService() : _service(LocationService::create())
{
    _service->setDelegate(this);
}

MapLocationService::~MapLocationService()
{
    _service->setDelegate(nullptr);
    _service->stop();
}

void MapLocationService::startUserLocationService()
{
    _service->start();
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
    if (MapLocationServiceDelegate* d = _delegate.get())
        d->didUpdateUserLocation(_userLocation);
}

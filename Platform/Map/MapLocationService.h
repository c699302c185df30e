#pragma once

#include <memory>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Location/LocationService.h"
#include "Platform/Map/MapLocationServiceDelegate.h"

// The map kit's user-location service, as the launch starts it: a thin front of the device's
// location service (LocationService::create(), so tests script it) that speaks in the kit's
// user-location objects. Main thread only.
class MapLocationService : private LocationServiceDelegate {
public:
    MapLocationService();
    ~MapLocationService() override;
    MapLocationService(const MapLocationService&) = delete;
    MapLocationService& operator=(const MapLocationService&) = delete;

    void setDelegate(MapLocationServiceDelegate* delegate) { _delegate = delegate; }

    void startUserLocationService();
    void stopUserLocationService();
    bool isUserLocationServiceStarted() const;

    // The last location delivered (no fix until the first).
    UserLocation userLocation() const { return _userLocation; }

    // The service the launch made (the latest one alive), or nullptr. Maps that show the
    // position take its locations.
    static const MapLocationService* current();

private:
    void locationServiceDidUpdate(LocationService*, const LocationFix& fix) override;

    std::unique_ptr<LocationService> _service;
    DelegatePointer<MapLocationServiceDelegate> _delegate;
    UserLocation _userLocation;
};

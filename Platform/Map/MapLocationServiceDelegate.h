#pragma once

#include "Platform/Map/UserLocation.h"

// Hears the map kit's user-location service on the main thread.
class MapLocationServiceDelegate {
public:
    virtual ~MapLocationServiceDelegate() = default;
    // Every fix, and the no-fix state as a location at (0, 0).
    virtual void didUpdateUserLocation(const UserLocation&) {}
};

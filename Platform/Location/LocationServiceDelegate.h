#pragma once

#include "Platform/Location/LocationFix.h"

class LocationService;

// Hears a location service on the main thread: every fix, and the no-fix state (an invalid
// fix) when the service has no source or loses it.
class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void locationServiceDidUpdate(LocationService*, const LocationFix&) {}
};

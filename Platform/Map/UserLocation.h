#pragma once

#include "Platform/Location/LocationFix.h"

// The map kit's user-location object: the last fix as the kit hands it to the app and to its
// map views. Without a fix its coordinate is (0, 0).
struct UserLocation {
    LocationFix location;
    bool updating = false;  // the service is running

    double latitude() const { return location.latitude; }
    double longitude() const { return location.longitude; }
};

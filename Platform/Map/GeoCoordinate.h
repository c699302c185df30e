#pragma once

#include <cmath>

// A position in degrees of the map kit's coordinate system (the same as the device's fixes and
// the city's stations).
struct GeoCoordinate {
    double latitude = 0;
    double longitude = 0;

    // The one test of "the app has a position": both values above 1. The app delegate reads 1
    // for a coordinate it does not have, and a fix at (0, 0) means no fix at all.
    static bool hasFix(double latitude, double longitude) { return latitude > 1 && longitude > 1; }
    bool hasFix() const { return hasFix(latitude, longitude); }

    // Finite and inside the range of the globe.
    bool isValid() const
    {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90
            && std::abs(longitude) <= 180;
    }

    bool operator==(const GeoCoordinate&) const = default;
};

inline GeoCoordinate GeoCoordinateMake(double latitude, double longitude)
{
    return GeoCoordinate{latitude, longitude};
}

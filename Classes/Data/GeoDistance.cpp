#include "Classes/Data/GeoDistance.h"

#include <algorithm>
#include <cmath>

namespace {

// The constants the app has always used, kept so that distances match earlier releases.
constexpr double kPi = 3.1415926;
constexpr double kHalfPi = 1.5707963;
constexpr double kTwoPi = 6.2831852;
constexpr double kRadius = 6378137.0;
constexpr double kTwoRadiusSquared = 81361263181538.0;

struct Point {
    double x, y, z;
};

Point cartesian(double latDegrees, double lonDegrees)
{
    double lat = latDegrees * kPi / 180.0;
    if (lat < 0)
        lat = std::fabs(lat) + kHalfPi;
    double lon = lonDegrees * kPi / 180.0;
    if (lon < 0)
        lon = kTwoPi - std::fabs(lon);
    if (lat > 0)
        lat = kHalfPi - std::fabs(lat);  // measured from the pole from here on
    return {kRadius * std::cos(lon) * std::sin(lat), kRadius * std::sin(lon) * std::sin(lat), kRadius * std::cos(lat)};
}

}  // namespace

namespace GeoDistance {

double getDisFromLat1(double lat1, double lon1, double lat2, double lon2)
{
    const Point a = cartesian(lat1, lon1);
    const Point b = cartesian(lat2, lon2);
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const double chordSquared = dx * dx + dy * dy + dz * dz;
    // Rounding can push the cosine a hair past 1 for nearly equal points.
    const double cosine = std::clamp((kTwoRadiusSquared - chordSquared) / kTwoRadiusSquared, -1.0, 1.0);
    return kRadius * std::acos(cosine);
}

}  // namespace GeoDistance

/*
 * Converts between coordinates and Web-Mercator world points at any zoom, picks tiles and tile
 * zooms, and measures distance and bearing on a sphere of the equatorial radius. coordinateAt
 * undoes worldPoint within the clamped latitudes; tileFor and tileOrigin are built on the two, and
 * metresPerPoint uses worldSize's scale.
 */
#include "Platform/Map/Mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mercator {

namespace {
constexpr double kPi = std::numbers::pi;
double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / kPi; }
}  // namespace

double worldSize(double zoom)
{
    // Each zoom level doubles the world and fractional zooms scale smoothly: zoom 1.5 gives 256 ×
    // 2.83 ≈ 724 points.
    return kTileSize * std::exp2(zoom);
}

QPointF worldPoint(const GeoCoordinate& c, double zoom)
{
    const double size = worldSize(zoom);
    // Clamping keeps the log finite: at ±90° the sine is ±1 and (1 + s) / (1 - s) becomes infinite
    // or zero.
    const double lat = std::clamp(c.latitude, -kMaxLatitude, kMaxLatitude);
    const double x = (c.longitude + 180.0) / 360.0 * size;
    const double s = std::sin(radians(lat));
    // At the equator s = 0, so y = 0.5 × size, the middle row of the world.
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * size;
    return QPointF(x, y);
}

GeoCoordinate coordinateAt(const QPointF& p, double zoom)
{
    const double size = worldSize(zoom);
    const double lon = p.x() / size * 360.0 - 180.0;
    // n runs from π at the top edge to -π at the bottom; atan(sinh(n)) undoes the forward formula,
    // so y = size / 2 gives latitude 0.
    const double n = kPi - 2.0 * kPi * p.y() / size;
    const double lat = degrees(std::atan(std::sinh(n)));
    return GeoCoordinate{lat, lon};
}

TileId tileFor(const GeoCoordinate& c, int z)
{
    const QPointF p = worldPoint(c, z);
    // Clamping keeps edge points, such as longitude 180° where x equals the world size, in the
    // last column or row; at z = 2 that is index 3.
    const int last = (1 << z) - 1;
    return TileId{z, std::clamp(int(std::floor(p.x() / kTileSize)), 0, last),
                  std::clamp(int(std::floor(p.y() / kTileSize)), 0, last)};
}

GeoCoordinate tileOrigin(const TileId& t)
{
    return coordinateAt(QPointF(t.x * kTileSize, t.y * kTileSize), t.z);
}

double metresPerPoint(double latitude, double zoom)
{
    // At zoom 0 on the equator one point is 2π × 6378137 / 256 ≈ 156543 m, and the cosine shrinks
    // it toward the poles.
    return std::cos(radians(latitude)) * 2 * kPi * kEarthRadius / worldSize(zoom);
}

int tileZoomFor(double mapZoom, double screenScale, int maxTileZoom)
{
    // Scales below 1 count as 1. Map zoom 14.6 on a scale-2 screen wants 15.6, which rounds to
    // tile zoom 16.
    const double wanted = mapZoom + std::log2(std::max(1.0, screenScale));
    return std::clamp(int(std::lround(wanted)), 0, maxTileZoom);
}

double distanceMetres(const GeoCoordinate& a, const GeoCoordinate& b)
{
    const double dLat = radians(b.latitude - a.latitude);
    const double dLon = radians(b.longitude - a.longitude);
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // min keeps rounding from pushing the root above 1, where asin would give NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

double bearingDegrees(const GeoCoordinate& a, const GeoCoordinate& b)
{
    const double phi1 = radians(a.latitude), phi2 = radians(b.latitude);
    const double dLon = radians(b.longitude - a.longitude);
    const double y = std::sin(dLon) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLon);
    const double deg = degrees(std::atan2(y, x));
    // atan2 gives (-180, 180]; adding 360 and taking fmod brings it into [0, 360), so -90 becomes
    // 270.
    return std::fmod(deg + 360.0, 360.0);
}

}  // namespace Mercator

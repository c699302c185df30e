#pragma once

#include <QHashFunctions>
#include <QPointF>
#include <QtGlobal>
#include <functional>

#include "Platform/Map/GeoCoordinate.h"

// One raster tile of the XYZ scheme: zoom z, column x from the west, row y from the north.
struct TileId {
    int z = 0;
    int x = 0;
    int y = 0;

    bool operator==(const TileId&) const = default;
    bool isValid() const { return z >= 0 && z <= 30 && x >= 0 && y >= 0 && x < (1 << z) && y < (1 << z); }
    // The tile of zoom z - levels that holds this one.
    TileId ancestor(int levels) const { return TileId{z - levels, x >> levels, y >> levels}; }
    // The row as MBTiles packages store it (counted from the south).
    int tmsRow() const { return (1 << z) - 1 - y; }
};

inline size_t qHash(const TileId& t, size_t seed = 0)
{
    return ::qHash((quint64(t.z) << 58) ^ (quint64(t.x) << 29) ^ quint64(t.y), seed);
}

template <>
struct std::hash<TileId> {
    size_t operator()(const TileId& t) const noexcept { return qHash(t); }
};

// Web-Mercator maths. "World points" at map zoom Z measure the whole world as 256 x 2^Z points,
// x to the east from 180° W, y to the south from the top edge (85.0511° N).
namespace Mercator {

constexpr double kTileSize = 256;            // pixels of one tile image, points of one tile at its own zoom
constexpr double kMaxLatitude = 85.0511287798;
constexpr double kEarthRadius = 6378137.0;  // metres

double worldSize(double zoom);
QPointF worldPoint(const GeoCoordinate& coordinate, double zoom);
GeoCoordinate coordinateAt(const QPointF& worldPoint, double zoom);
// The tile of zoom z that holds the coordinate (clamped to the world's edges).
TileId tileFor(const GeoCoordinate& coordinate, int z);
// The north-west corner of a tile.
GeoCoordinate tileOrigin(const TileId& tile);
// Metres on the ground of one point at map zoom Z and this latitude.
double metresPerPoint(double latitude, double zoom);
// The tile zoom whose pixels best match the screen's pixels at map zoom Z: a tile image of
// 256 pixels shows as 256 / scale points at its own zoom minus log2(scale), clamped to 0..maxZoom.
int tileZoomFor(double mapZoom, double screenScale, int maxTileZoom);
// Great-circle distance in metres.
double distanceMetres(const GeoCoordinate& a, const GeoCoordinate& b);
// Bearing from a to b, degrees clockwise from north in [0, 360).
double bearingDegrees(const GeoCoordinate& a, const GeoCoordinate& b);

}  // namespace Mercator

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "Platform/Map/Mercator.h"

// Tiles and packages made on the spot for tests and benchmarks: a town of streets on a grid
// around a river and a park, drawn in world coordinates so neighbouring tiles join.
namespace SampleTiles {

QImage render(const TileId& tile);
QByteArray png(const TileId& tile);
// Writes an MBTiles package of every tile of zooms z0..z1 that covers the box; answers the
// number of tiles written, -1 on failure.
int writePackage(const QString& path, const GeoCoordinate& southWest, const GeoCoordinate& northEast, int z0, int z1);

}  // namespace SampleTiles

/*
 * Keeps the coordinates and computes their zoom-0 world points once, x and y interleaved.
 */
#include "Platform/Map/Polyline.h"

#include "Platform/Map/Mercator.h"

Polyline::Polyline(QList<GeoCoordinate> points) : _points(std::move(points))
{
    _world.reserve(size_t(_points.size()) * 2);
    for (const GeoCoordinate& c : _points) {
        const QPointF p = Mercator::worldPoint(c, 0);
        _world.push_back(p.x());
        _world.push_back(p.y());
    }
}

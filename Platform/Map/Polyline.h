#pragma once

#include <QList>
#include <memory>
#include <vector>

#include "Platform/Map/GeoCoordinate.h"
#include "Platform/UI/Color.h"

// A line through points on the map (a walking route). Its look comes from the map delegate's
// viewForOverlay. The map does not take one of fewer than two points.
class Polyline {
public:
    explicit Polyline(QList<GeoCoordinate> points);
    virtual ~Polyline() = default;

    static std::shared_ptr<Polyline> polylineWithCoordinates(const QList<GeoCoordinate>& points)
    {
        return std::make_shared<Polyline>(points);
    }

    const QList<GeoCoordinate>& points() const { return _points; }
    int pointCount() const { return int(_points.size()); }
    // The points in world units of zoom 0 (one world = 256), computed once; the map scales them.
    const std::vector<double>& worldPoints() const { return _world; }

private:
    QList<GeoCoordinate> _points;
    std::vector<double> _world;  // x0, y0, x1, y1, ...
};

// How a polyline is drawn: a line of `lineWidth` points in the stroke colour, or in the fill
// colour when the stroke is clear. Made by the map delegate for each overlay.
struct PolylineView {
    Color fillColor = Color{0, 1, 1, 1};
    Color strokeColor = Color{0, 0, 1, 0.7};
    double lineWidth = 3;
};

#pragma once

#include <QPointF>
#include <QRectF>

// The transform a view may carry: a scale about the centre of its frame, x and y apart (the
// pop-in of dialogs, the header that grows when a list is pulled down). The frame stays the
// untransformed rectangle: layout, frames and autoresizing ignore the transform, drawing, hit
// testing and coordinate conversions follow it.
struct ViewTransform {
    double scaleX = 1;
    double scaleY = 1;

    static ViewTransform identity() { return {}; }
    static ViewTransform makeScale(double sx, double sy) { return {sx, sy}; }
    bool isIdentity() const { return scaleX == 1 && scaleY == 1; }
    bool operator==(const ViewTransform&) const = default;

    // A point of a rectangle, moved as the rectangle scaled about its centre moves it.
    QPointF map(const QPointF& point, const QPointF& centre) const
    {
        return centre + QPointF((point.x() - centre.x()) * scaleX, (point.y() - centre.y()) * scaleY);
    }
    // The inverse of map; a zero scale keeps every point on the centre.
    QPointF unmap(const QPointF& point, const QPointF& centre) const
    {
        const double x = scaleX == 0 ? 0 : (point.x() - centre.x()) / scaleX;
        const double y = scaleY == 0 ? 0 : (point.y() - centre.y()) / scaleY;
        return centre + QPointF(x, y);
    }
    QRectF mapRect(const QRectF& rect, const QPointF& centre) const
    {
        return QRectF(map(rect.topLeft(), centre), map(rect.bottomRight(), centre)).normalized();
    }
};

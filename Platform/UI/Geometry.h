#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Geometry in points. Frames, points and sizes are Qt Core's QRectF / QPointF / QSizeF; a
// point is one logical pixel of the 320 x 568 window (the screen's scale is 2, so a point is
// two pixels in screenshots).

// Distances from the four edges, as the phone platform orders them.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    bool operator==(const EdgeInsets&) const = default;
};

inline EdgeInsets EdgeInsetsMake(double top, double left, double bottom, double right)
{
    return EdgeInsets{top, left, bottom, right};
}

// The rectangle shrunk by the insets.
inline QRectF insetRect(const QRectF& rect, const EdgeInsets& insets)
{
    return rect.adjusted(insets.left, insets.top, -insets.right, -insets.bottom);
}

#pragma once

#include <QRectF>
#include <QSizeF>

// Rectangles drawn for the 320 x 568-point phone, scaled to the screen the app runs on.
class LayoutUtil {
public:
    // (x / 320 * W, y / 568 * H, width / 320 * W, height / 568 * H) for the main screen's W x H.
    static QRectF makeRectWithX(double x, double y, double width, double height);
    // The same for a screen of the given size.
    static QRectF makeRectWithX(double x, double y, double width, double height, const QSizeF& screen);
    // Where a picture drawn at twice its point size goes when shown at half, in the middle of
    // an area of the given size.
    static QRectF halfSizeCentredIn(const QSizeF& pictureSize, const QSizeF& area);
};

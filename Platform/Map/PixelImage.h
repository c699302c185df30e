#pragma once

#include <QImage>
#include <QPainter>
#include <cmath>

// Draws an image into a rectangle of points. When the painter only scales and moves (the
// screen's two pixels per point included) and the rectangle covers exactly the image's pixels,
// the pixels are copied as they are: no resampling, which would blur them and cost many times
// the copy (and, for a large image, hands the work to a pool of threads).
inline void drawImagePixelAligned(QPainter& painter, const QRectF& rect, const QImage& image)
{
    const QTransform device = painter.deviceTransform();
    const QRectF target = device.mapRect(rect);
    if (device.type() <= QTransform::TxScale && image.devicePixelRatio() == 1
        && std::abs(target.width() - image.width()) < 0.01 && std::abs(target.height() - image.height()) < 0.01) {
        // World transform that cancels what lies beyond it (the screen's scale): device pixels.
        const QTransform kept = painter.worldTransform();
        const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
        painter.setWorldTransform(device.inverted() * kept);
        if (smooth)
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPoint(int(std::lround(target.x())), int(std::lround(target.y()))), image);
        if (smooth)
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setWorldTransform(kept);
        return;
    }
    painter.drawImage(rect, image);
}

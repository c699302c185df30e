#pragma once

#include <QImage>
#include <QPainter>
#include <cmath>

// Draws an image into a rectangle of points. When the painter only scales (by the screen's
// scale) and the rectangle holds exactly the image's pixels, the pixels are copied as they are:
// no resampling, which would blur them and cost many times the copy.
inline void drawImagePixelAligned(QPainter& painter, const QRectF& rect, const QImage& image)
{
    const QTransform& m = painter.worldTransform();
    const QRectF device = m.mapRect(rect);
    if (m.type() <= QTransform::TxScale && std::abs(device.width() - image.width()) < 0.01
        && std::abs(device.height() - image.height()) < 0.01) {
        const QTransform kept = m;
        painter.setWorldTransform(QTransform());
        painter.drawImage(QPoint(int(std::lround(device.x())), int(std::lround(device.y()))), image);
        painter.setWorldTransform(kept);
        return;
    }
    painter.drawImage(rect, image);
}

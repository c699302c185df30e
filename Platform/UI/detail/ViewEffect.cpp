#include "Platform/UI/detail/ViewEffect.h"

#include <QPainter>

ViewEffect::ViewEffect(QObject* parent) : QGraphicsEffect(parent) {}

void ViewEffect::setOpacity(double opacity)
{
    if (qFuzzyCompare(_opacity, opacity))
        return;
    _opacity = opacity;
    update();
}

void ViewEffect::setTransform(const ViewTransform& transform)
{
    if (_transform == transform)
        return;
    _transform = transform;
    updateBoundingRect();
    update();
}

QRectF ViewEffect::boundingRectFor(const QRectF& rect) const
{
    if (_transform.isIdentity())
        return rect;
    // Whole pixels around it, so the smoothed edge of the scaled snapshot is repainted too.
    return _transform.mapRect(rect, rect.center()).adjusted(-1, -1, 1, 1);
}

void ViewEffect::draw(QPainter* painter)
{
    painter->save();
    painter->setOpacity(painter->opacity() * _opacity);
    if (_transform.isIdentity() && _opacity >= 0.999) {
        drawSource(painter);
        painter->restore();
        return;
    }
    if (_transform.scaleX == 0 || _transform.scaleY == 0) {
        painter->restore();
        return;
    }
    QPoint offset;
    const QPixmap snapshot = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    // A see-through view goes through its snapshot too: drawn straight into the window, the
    // widget paints with a painter of its own that knows nothing of this opacity.
    if (_transform.isIdentity()) {
        painter->drawPixmap(offset, snapshot);
        painter->restore();
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(centre);
    painter->scale(_transform.scaleX, _transform.scaleY);
    painter->translate(-centre);
    painter->drawPixmap(offset, snapshot);
    painter->restore();
}

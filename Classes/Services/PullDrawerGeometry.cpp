/*
 * Computes the three centre points once from the parent size and drawer height, then clamps drags
 * and chooses snap states against them.
 */
#include "Classes/Services/PullDrawerGeometry.h"

PullDrawerGeometry::PullDrawerGeometry(const QSizeF& parentSize, double drawerHeight)
{
    const double w = parentSize.width();
    const double h = parentSize.height();
    // For example, a 320 x 480 parent and a 300-tall drawer give a down y of 573, a remove y of
    // 630 and an up y of 330.
    _down = QPointF(w / 2, h + drawerHeight / 2 - kHandleHeight);
    _remove = QPointF(w / 2, h + drawerHeight / 2);
    _up = QPointF(w / 2, h - drawerHeight / 2);
}

QPointF PullDrawerGeometry::dragged(const QPointF& center, double dy) const
{
    const double y = center.y() + dy;
    if (y < _up.y())
        return _up;
    if (y > _down.y())
        return _down;
    return QPointF(center.x(), y);
}

int PullDrawerGeometry::snapState(const QPointF& center, int state) const
{
    const double y = center.y();
    // With the up y at 330, an open drag ending at y 380 is past the 44-point snap distance and
    // closes.
    if (y > _up.y() + kSnapDistance && y <= _down.y() && state == Open)
        return Closed;
    if (y < _down.y() - kSnapDistance && y > _up.y() && state == Closed)
        return Open;
    return state;
}

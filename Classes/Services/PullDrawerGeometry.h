#pragma once

#include <QPointF>
#include <QSizeF>

// Where a pull-up drawer rests and where a drag on its handle takes it. The drawer is a view of
// height h living at the bottom of a parent of W x H points: closed, only its handle shows;
// removed, it is wholly below the parent; open, its bottom lies on the parent's bottom. Points
// are the drawer's centre in the parent's coordinates.
class PullDrawerGeometry {
public:
    static constexpr double kHandleHeight = 57;
    // How far from its resting point a drag must end to change the state.
    static constexpr double kSnapDistance = 44;

    enum State { Open = 0, Closed = 1 };

    PullDrawerGeometry(const QSizeF& parentSize, double drawerHeight);

    QPointF downPoint() const { return _down; }
    QPointF removePoint() const { return _remove; }
    QPointF upPoint() const { return _up; }
    QPointF restingPoint(int state) const { return state == Open ? _up : _down; }

    // The centre after moving by `dy` during a drag, kept between the open and closed points.
    QPointF dragged(const QPointF& center, double dy) const;
    // The state a drag ending at `center` settles in, given the state it started from.
    int snapState(const QPointF& center, int state) const;

private:
    QPointF _down;
    QPointF _remove;
    QPointF _up;
};

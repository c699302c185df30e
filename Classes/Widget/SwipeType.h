#pragma once

#include <QPointF>
#include <optional>

// What a sideways drag of a SlideActCell will do when released.
enum SwipeType {
    SwipeTypeNone = 0,
    SwipeTypeShortRight = 1,
    SwipeTypeLongRight = 2,
    SwipeTypeShortLeft = 3,
    SwipeTypeLongLeft = 4,
};

inline bool isRightSwipeType(int type)
{
    return type == SwipeTypeShortRight || type == SwipeTypeLongRight;
}
inline bool isLeftSwipeType(int type)
{
    return type == SwipeTypeShortLeft || type == SwipeTypeLongLeft;
}

// The sizes a drag is judged by, read from the cell's views at each move.
struct SwipeGeometry {
    double iconWidth = 40;
    double labelWidth = 100;
    double cellWidth = 320;
    double contentHeight = 44;
    double shortSwipeLength = 0.66 * 320;
    // The content view's edges after it moved with the drag.
    double contentLeft = 0;
    double contentRight = 320;
};

// How the cell looks at one point of a drag.
struct SwipeDragLook {
    SwipeType kind = SwipeTypeNone;
    // Whose image the icon shows: a short kind while the drag does not count yet.
    SwipeType imageOf = SwipeTypeNone;
    // The drag does not count yet: the default background and the default text of its side.
    bool showsDefault = true;
    // Dragging to the left: the label sits at the right edge, right aligned.
    bool leftward = false;
    QPointF iconCenter;
    double iconAlpha = 0;
    QPointF labelCenter;
};

// The look for a horizontal translation x. Right of 0 the drag counts beyond icon width + 20
// and is long from shortSwipeLength on; left of 0 the same mirrored. At exactly 0 nothing
// changes (no look).
std::optional<SwipeDragLook> swipeDragLook(double x, const SwipeGeometry& geometry);

// How far the content overshoots to the other side when released: x / (icon width + 20) * 8.
double swipeBounceDistance(double x, double iconWidth);

/*
 * Turns a horizontal drag distance and the cell's measured sizes into the swipe kind and the
 * positions of the icon and label, and computes the overshoot on release. Both are pure functions,
 * so SlideActCell only applies their results.
 */
#include "Classes/Widget/SwipeType.h"

#include <cmath>

namespace {
// 0.66 x 320 comes out a hair above 211.2 in binary: a drag of 211.2 points is long all the same.
constexpr double kSlack = 1e-9;
}  // namespace

std::optional<SwipeDragLook> swipeDragLook(double x, const SwipeGeometry& g)
{
    // Exactly 0 returns no look, so the caller keeps its previous appearance and kind.
    if (x == 0)
        return std::nullopt;
    SwipeDragLook look;
    const double midY = g.contentHeight / 2;
    // Example with a 40-point icon: a drag counts once it passes 60 points in either direction.
    const double threshold = g.iconWidth + 20;
    if (x > 0) {
        look.leftward = false;
        // The label sits 10 points in from the left edge, at a fixed y of 30 whatever the content
        // height.
        look.labelCenter = QPointF(g.labelWidth / 2 + 10, 30);
        if (x <= threshold) {
            look.kind = SwipeTypeNone;
            look.imageOf = SwipeTypeShortRight;
            look.showsDefault = true;
            look.iconCenter = QPointF(g.iconWidth / 2 + 10, midY);
            // The alpha ramps up before the drag counts: at x = 60 it is 60 / 70, about 0.86, so
            // it never reaches 1 in this branch.
            look.iconAlpha = x / (g.iconWidth + 30);
        } else {
            // With shortSwipeLength 211.2, x = 211.2 is long because of the slack, while 150 is
            // short.
            const bool isLong = x >= g.shortSwipeLength - kSlack;
            look.kind = isLong ? SwipeTypeLongRight : SwipeTypeShortRight;
            look.imageOf = look.kind;
            look.showsDefault = false;
            // Past the threshold the icon rides 10 points clear of the content's moved left edge,
            // so it follows the drag.
            look.iconCenter = QPointF(g.contentLeft - g.iconWidth / 2 - 10, midY);
            look.iconAlpha = 1;
        }
    } else {
        look.leftward = true;
        look.labelCenter = QPointF(g.cellWidth - g.labelWidth / 2 - 10, 30);
        if (x >= -threshold) {
            look.kind = SwipeTypeNone;
            look.imageOf = SwipeTypeShortLeft;
            look.showsDefault = true;
            look.iconCenter = QPointF(g.cellWidth - g.iconWidth / 2 - 10, midY);
            look.iconAlpha = std::abs(x) / (g.iconWidth + 30);
        } else {
            const bool isLong = x <= -g.shortSwipeLength + kSlack;
            look.kind = isLong ? SwipeTypeLongLeft : SwipeTypeShortLeft;
            look.imageOf = look.kind;
            look.showsDefault = false;
            look.iconCenter = QPointF(g.contentRight + g.iconWidth / 2 + 10, midY);
            look.iconAlpha = 1;
        }
    }
    return look;
}

double swipeBounceDistance(double x, double iconWidth)
{
    // The sign follows x; the caller subtracts this value, so the overshoot goes the other way.
    return x / (iconWidth + 20) * 8;
}

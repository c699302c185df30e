/*
 * Maps a swipe kind from 1 to 4 to the image, colour or text stored for it in each set, and builds
 * the default colour set.
 */
#include "Classes/Widget/SwipeCellSets.h"

Image SwipeCellImageSet::forType(int type) const
{
    switch (type) {
    case SwipeTypeShortRight:
        return shortRightSwipeImage;
    case SwipeTypeLongRight:
        return longRightSwipeImage;
    case SwipeTypeShortLeft:
        return shortLeftSwipeImage;
    case SwipeTypeLongLeft:
        return longLeftSwipeImage;
    // Any other kind, including SwipeTypeNone, gets a default-constructed Image.
    default:
        return Image();
    }
}

SwipeCellColorSet SwipeCellColorSet::defaultColorSet()
{
    SwipeCellColorSet set;
    set.shortRightSwipeColor = Color::rgb(0, 194, 18);
    set.longRightSwipeColor = Color::rgb(222, 84, 0);
    set.shortLeftSwipeColor = Color::rgb(231, 196, 0);
    set.longLeftSwipeColor = Color::rgb(200, 147, 47);
    return set;
}

Color SwipeCellColorSet::forType(int type) const
{
    switch (type) {
    case SwipeTypeShortRight:
        return shortRightSwipeColor;
    case SwipeTypeLongRight:
        return longRightSwipeColor;
    case SwipeTypeShortLeft:
        return shortLeftSwipeColor;
    case SwipeTypeLongLeft:
        return longLeftSwipeColor;
    // Kind 0 or an out-of-range kind gets the clear colour, so the background shows no tint.
    default:
        return Color::clearColor();
    }
}

QString SwipeCellTextSet::forType(int type) const
{
    switch (type) {
    case SwipeTypeShortRight:
        return shortRightSwipeText;
    case SwipeTypeLongRight:
        return longRightSwipeText;
    case SwipeTypeShortLeft:
        return shortLeftSwipeText;
    case SwipeTypeLongLeft:
        return longLeftSwipeText;
    default:
        // A null string, so the label goes blank for kind 0 or an unknown kind.
        return QString();
    }
}

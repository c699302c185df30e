#pragma once

#include <QString>

#include "Classes/Widget/SwipeType.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"

// The four swipe kinds' images, colours and texts, in the order short right, long right, short
// left, long left.
class SwipeCellImageSet {
public:
    Image shortRightSwipeImage;
    Image longRightSwipeImage;
    Image shortLeftSwipeImage;
    Image longLeftSwipeImage;

    Image forType(int type) const;
};

class SwipeCellColorSet {
public:
    Color shortRightSwipeColor;
    Color longRightSwipeColor;
    Color shortLeftSwipeColor;
    Color longLeftSwipeColor;

    // Green, orange-red, yellow and ochre.
    static SwipeCellColorSet defaultColorSet();
    Color forType(int type) const;
};

class SwipeCellTextSet {
public:
    QString shortRightSwipeText;
    QString longRightSwipeText;
    QString shortLeftSwipeText;
    QString longLeftSwipeText;

    QString forType(int type) const;
};

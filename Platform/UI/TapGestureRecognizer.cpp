/*
 * Recognises a tap: it fails once the touch strays more than 10 points, and begins on lift if
 * still possible.
 */
#include "Platform/UI/TapGestureRecognizer.h"

#include <QLineF>

void TapGestureRecognizer::touchMoved(const Touch& touch)
{
    GestureRecognizer::touchMoved(touch);
    if (QLineF(_startWindowLocation, touch.windowLocation).length() > 10)
        fail();
}

void TapGestureRecognizer::touchEnded(const Touch& touch)
{
    GestureRecognizer::touchEnded(touch);
    if (state() == State::Possible)
        requestBegin(true);
}

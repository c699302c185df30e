/*
 * Counts a touch as a tap when it lifts within 10 points (Manhattan distance) of where it went
 * down. Tap recognizers that belong to other views, such as the map's, are refused on this view.
 */
#include "Platform/Map/MapTapView.h"

#include "Platform/UI/TapGestureRecognizer.h"

void MapTapView::touchesBegan(const Touch& touch)
{
    _touchStart = touch.windowLocation;
}

void MapTapView::touchesEnded(const Touch& touch)
{
    // A move of 6 right and 3 down is 9, a tap; a move of 8 and 4 is 12, not a tap.
    if ((touch.windowLocation - _touchStart).manhattanLength() <= 10)
        tapped();
}

bool MapTapView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    // Only tap recognizers of other views are refused, so a pan still begins and the map moves.
    if (qobject_cast<TapGestureRecognizer*>(recognizer) && recognizer->view() != this)
        return false;
    return View::gestureRecognizerShouldBegin(recognizer);
}

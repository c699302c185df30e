/*
 * Recognises a long press with a single-shot timer started on touch down, which begins the gesture
 * if it is still Possible when it fires. Moving more than 10 points or lifting before then fails
 * it instead. Ending, cancelling, resetting and failing by movement all stop the timer, so a stale
 * timeout cannot begin a later touch.
 */
#include "Platform/UI/LongPressGestureRecognizer.h"

#include <QLineF>

LongPressGestureRecognizer::LongPressGestureRecognizer()
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this]() {
        if (state() == State::Possible)
            requestBegin(false);
    });
}

void LongPressGestureRecognizer::touchBegan(const Touch& touch)
{
    GestureRecognizer::touchBegan(touch);
    // Seconds become milliseconds, so 0.5 gives a 500 ms wait.
    _timer.start(static_cast<int>(_minimumPressDuration * 1000));
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch)
{
    GestureRecognizer::touchMoved(touch);
    // Movement is measured from where the touch began, in window coordinates; a drift of up to 10
    // points keeps the press possible.
    if (state() == State::Possible && QLineF(_startWindowLocation, touch.windowLocation).length() > 10) {
        _timer.stop();
        fail();
    } else if (isActive()) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchEnded(const Touch& touch)
{
    GestureRecognizer::touchEnded(touch);
    _timer.stop();
    // Lifting before the timer fired fails the gesture; lifting after it began ends it.
    if (isActive())
        setState(State::Ended);
    else
        fail();
}

void LongPressGestureRecognizer::touchCancelled(const Touch& touch)
{
    _timer.stop();
    GestureRecognizer::touchCancelled(touch);
}

void LongPressGestureRecognizer::reset()
{
    _timer.stop();
    GestureRecognizer::reset();
}

bool LongPressGestureRecognizer::recognizeNow()
{
    if (state() != State::Possible)
        return false;
    _timer.stop();
    return requestBegin(false);
}

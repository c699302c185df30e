/*
 * Tracks a drag in window coordinates. Translation is the distance from where the touch went down
 * plus an offset that setTranslation adjusts. Velocity is the last move's displacement divided by
 * the time since the move before it. The view arguments are ignored, so both values are in window
 * points.
 */
#include "Platform/UI/PanGestureRecognizer.h"

#include <QDateTime>
#include <QLineF>
#include <algorithm>

QPointF PanGestureRecognizer::translationInView(const View*) const
{
    return _windowLocation - _startWindowLocation + _translationBase;
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View*)
{
    // Chooses the base so translationInView returns the given value at once. For example, after a
    // 30-point move, setting 0 makes the base -30, and later moves count from there.
    _translationBase = translation - (_windowLocation - _startWindowLocation);
}

QPointF PanGestureRecognizer::velocityInView(const View*) const
{
    return _velocity;
}

void PanGestureRecognizer::touchMoved(const Touch& touch)
{
    const QPointF previous = _windowLocation;
    GestureRecognizer::touchMoved(touch);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The interval is at least 1 ms, so two moves in the same millisecond do not divide by zero.
    // For example, 12 points in 20 ms gives 600 points per second.
    const double dt = std::max<qint64>(1, now - _lastMoveMs) / 1000.0;
    // The first move after a reset has no earlier timestamp, so velocity is left at zero.
    if (_lastMoveMs > 0)
        _velocity = (touch.windowLocation - previous) / dt;
    _lastMoveMs = now;
    if (state() == State::Possible) {
        // The translation counts from where the touch went down.
        if (QLineF(_startWindowLocation, touch.windowLocation).length() > 10)
            requestBegin(false);
    } else if (isActive()) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchEnded(const Touch& touch)
{
    GestureRecognizer::touchEnded(touch);
    // A touch that ends before the gesture became active, under the 10-point threshold, fails it.
    if (isActive())
        setState(State::Ended);
    else
        fail();
}

void PanGestureRecognizer::touchCancelled(const Touch& touch)
{
    GestureRecognizer::touchCancelled(touch);
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    // Zeroing the timestamp makes the next gesture's first move skip the velocity update.
    _translationBase = QPointF();
    _velocity = QPointF();
    _lastMoveMs = 0;
}

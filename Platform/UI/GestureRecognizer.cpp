/*
 * Keeps a recognizer's state and last touch location and calls its actions when the state changes.
 * Subclasses move the state through requestBegin, setState and fail, while the dispatcher feeds
 * touches in and calls reset.
 */
#include "Platform/UI/GestureRecognizer.h"

#include "Platform/UI/detail/TouchDispatcher.h"

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::~GestureRecognizer()
{
    if (_view)
        _view->removeGestureRecognizer(this);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (!enabled && isActive()) {
        // Disabling a recognizer mid-gesture sends its actions one last time as Cancelled, then
        // returns it to Possible.
        setState(State::Cancelled);
        reset();
    }
}

QPointF GestureRecognizer::locationInView(const View* view) const
{
    return view ? view->convertPointFromView(_windowLocation, nullptr) : _windowLocation;
}

void GestureRecognizer::touchBegan(const Touch& touch)
{
    _startWindowLocation = touch.windowLocation;
    _windowLocation = touch.windowLocation;
}

void GestureRecognizer::touchMoved(const Touch& touch)
{
    _windowLocation = touch.windowLocation;
}

void GestureRecognizer::touchEnded(const Touch& touch)
{
    _windowLocation = touch.windowLocation;
}

void GestureRecognizer::touchCancelled(const Touch&)
{
    // Only a recognized gesture tells its actions; one that is still possible fails silently.
    if (isActive())
        setState(State::Cancelled);
    else
        _state = State::Failed;
}

void GestureRecognizer::reset()
{
    _state = State::Possible;
}

bool GestureRecognizer::requestBegin(bool ended)
{
    return TouchDispatcher::instance().requestBegin(this, ended);
}

void GestureRecognizer::setState(State state)
{
    _state = state;
    // Possible and Failed change the state without calling any action.
    if (state == State::Began || state == State::Changed || state == State::Ended || state == State::Cancelled)
        sendActions();
}

void GestureRecognizer::fail()
{
    if (_state == State::Possible)
        _state = State::Failed;
}

void GestureRecognizer::sendActions()
{
    QPointer<GestureRecognizer> self(this);
    // Iterates over a copy with a guard: an action may add actions or delete this recognizer, and
    // the loop stops once the recognizer is gone.
    const auto actions = _actions;
    for (const auto& action : actions) {
        if (!self)
            return;
        action(this);
    }
}

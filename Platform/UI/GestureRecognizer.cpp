#include "Platform/UI/GestureRecognizer.h"

#include <QDateTime>
#include <QLineF>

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
    const auto actions = _actions;
    for (const auto& action : actions) {
        if (!self)
            return;
        action(this);
    }
}

// ---- tap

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

// ---- long press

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
    _timer.start(static_cast<int>(_minimumPressDuration * 1000));
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch)
{
    GestureRecognizer::touchMoved(touch);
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

// ---- pan

QPointF PanGestureRecognizer::translationInView(const View*) const
{
    return _windowLocation - _startWindowLocation + _translationBase;
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View*)
{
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
    const double dt = std::max<qint64>(1, now - _lastMoveMs) / 1000.0;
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
    _translationBase = QPointF();
    _velocity = QPointF();
    _lastMoveMs = 0;
}

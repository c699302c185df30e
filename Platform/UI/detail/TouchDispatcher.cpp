/*
 * Runs one touch at a time across a window's views. press hit-tests the point, gathers the enabled
 * recognizers on the hit view and its ancestors, and starts them and the view. move and release
 * step the recognizers, then deliver to the view or, for a view wrapping a toolkit input, to the
 * input as synthesized mouse events. requestBegin settles which recognizer wins, failing the rest
 * unless delegates allow simultaneous recognition, and may cancel the view's own touch. All state
 * lives in one shared instance, and a new press cancels any touch still running.
 */
#include "Platform/UI/detail/TouchDispatcher.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

TouchDispatcher& TouchDispatcher::instance()
{
    // A function-local static, built on first use and shared by every window.
    static TouchDispatcher dispatcher;
    return dispatcher;
}

void TouchDispatcher::press(Window* window, const QPointF& windowPoint, View* hit)
{
    // A press while a touch is active cancels the old touch first, so recognizers and views never
    // see two overlapping touches.
    if (_active)
        cancel();
    if (!hit)
        hit = window->hitTest(windowPoint);
    // With no view under the point no touch starts, and _active stays false.
    if (!hit)
        return;
    _active = true;
    _window = window;
    _touchCancelled = false;
    _touch = Touch{windowPoint, windowPoint, 1};
    _hitView = hit;
    _touchView = hit;
    _recognizers.clear();
    // The walk goes from the hit view up to the root, so a nearer view's recognizers come before
    // its ancestors'.
    for (View* v = hit; v; v = v->superview()) {
        for (GestureRecognizer* r : v->gestureRecognizers()) {
            if (!r->isEnabled())
                continue;
            if (r->delegate() && !r->delegate()->gestureRecognizerShouldReceiveTouch(r, _touch))
                continue;
            r->reset();
            _recognizers.append(r);
        }
    }
    // Recognizers that take precedence move to the front, and the nearest-first order holds within
    // each group, so they get each step first.
    std::stable_partition(_recognizers.begin(), _recognizers.end(),
                          [](const QPointer<GestureRecognizer>& r) { return r && r->takesPrecedence(); });
    for (const auto& r : std::as_const(_recognizers))
        if (r)
            r->touchBegan(_touch);
    deliver(QEvent::MouseButtonPress, &View::touchesBegan, _touch, windowPoint);
}

bool TouchDispatcher::tapOn(Window* window, View* view, const QPointF& windowPoint, bool longPress)
{
    if (_active || !window || !view)
        return false;
    // What a finger at that point of the view would touch: the view, or the part of it there.
    View* target = view->hitTest(view->convertPointFromView(windowPoint, nullptr));
    press(window, windowPoint, target ? target : view);
    // If the touch did not start, there is nothing to release.
    if (!_active)
        return false;
    if (longPress) {
        // Iterates a copy, as advance does. The first long-press recognizer that recognizes ends
        // the search.
        const auto recognizers = _recognizers;
        for (const auto& r : recognizers)
            if (auto* hold = qobject_cast<LongPressGestureRecognizer*>(r.data()))
                if (hold->recognizeNow())
                    break;
    }
    // The release comes at the press point, so the tap never moves.
    release(windowPoint);
    return true;
}

void TouchDispatcher::move(const QPointF& windowPoint)
{
    if (!_active)
        return;
    advance(windowPoint, &GestureRecognizer::touchMoved);
    deliver(QEvent::MouseMove, &View::touchesMoved, _touch, windowPoint);
}

void TouchDispatcher::release(const QPointF& windowPoint)
{
    if (!_active)
        return;
    advance(windowPoint, &GestureRecognizer::touchEnded);
    // The touch is over before the view hears of it, so that a new one may start from there.
    const Touch touch = _touch;
    _active = false;
    _recognizers.clear();
    deliver(QEvent::MouseButtonRelease, &View::touchesEnded, touch, windowPoint);
}

void TouchDispatcher::advance(const QPointF& windowPoint, void (GestureRecognizer::*step)(const Touch&))
{
    _touch.previousWindowLocation = _touch.windowLocation;
    _touch.windowLocation = windowPoint;
    // A copy: what a recognizer sets off may change the list.
    const auto recognizers = _recognizers;
    // Recognizers that have failed get no further steps. Deleted ones read as null through
    // QPointer and are skipped.
    for (const auto& r : recognizers)
        if (r && r->state() != GestureRecognizer::State::Failed)
            (r.data()->*step)(_touch);
}

void TouchDispatcher::deliver(QEvent::Type inputEvent, void (View::*handler)(const Touch&), const Touch& touch,
                              const QPointF& windowPoint)
{
    // Once a recognizer has cancelled touches in the view, the view gets no more of this touch,
    // though the recognizers still do.
    if (!_touchView || _touchCancelled)
        return;
    if (_touchView->embeddedInputWidget())
        forwardToInput(inputEvent, windowPoint);
    else
        (_touchView.data()->*handler)(touch);
}

void TouchDispatcher::cancel()
{
    if (!_active)
        return;
    // _active and the list are cleared before the callbacks, so anything a cancellation sets off
    // sees no running touch.
    _active = false;
    const auto recognizers = _recognizers;
    _recognizers.clear();
    for (const auto& r : recognizers)
        if (r)
            r->touchCancelled(_touch);
    // Inputs get no cancel, since they only ever receive the synthesized mouse events.
    if (_touchView && !_touchCancelled && !_touchView->embeddedInputWidget())
        _touchView->touchesCancelled(_touch);
}

void TouchDispatcher::cancelTouchInView()
{
    // The view hears touchesCancelled at most once per touch.
    if (_touchCancelled)
        return;
    _touchCancelled = true;
    if (_touchView && !_touchView->embeddedInputWidget())
        _touchView->touchesCancelled(_touch);
}

bool TouchDispatcher::requestBegin(GestureRecognizer* recognizer, bool ended)
{
    // Only a recognizer taking part in the current touch may begin.
    if (!_active || !_recognizers.contains(recognizer))
        return false;
    auto simultaneous = [](GestureRecognizer* a, GestureRecognizer* b) {
        return (a->delegate()
                && a->delegate()->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(a, b))
            || (b->delegate()
                && b->delegate()->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(b, a));
    };
    for (const auto& other : std::as_const(_recognizers)) {
        // A recognizer that has already recognized blocks this one, unless a delegate on either
        // side allows both at once.
        if (other && other != recognizer && other->hasRecognized() && !simultaneous(recognizer, other)) {
            recognizer->fail();
            return false;
        }
    }
    // Three vetoes apply in turn: the recognizer's delegate, then the touched view when the
    // recognizer belongs to another view (the index bar refuses this way), then the recognizer's
    // own view.
    bool allowed = !recognizer->delegate() || recognizer->delegate()->gestureRecognizerShouldBegin(recognizer);
    if (allowed && _touchView && recognizer->view() != _touchView)
        allowed = _touchView->gestureRecognizerShouldBegin(recognizer);
    if (allowed && recognizer->view())
        allowed = recognizer->view()->gestureRecognizerShouldBegin(recognizer);
    if (!allowed) {
        recognizer->fail();
        return false;
    }
    // The winner fails every competitor that has not yet recognized, unless simultaneous
    // recognition is allowed.
    for (const auto& other : std::as_const(_recognizers))
        if (other && other != recognizer && !other->hasRecognized() && !simultaneous(recognizer, other))
            other->fail();
    if (recognizer->cancelsTouchesInView())
        cancelTouchInView();
    // ended lets a discrete gesture go straight to Ended without passing through Began.
    recognizer->setState(ended ? GestureRecognizer::State::Ended : GestureRecognizer::State::Began);
    return true;
}

void TouchDispatcher::forwardToInput(int type, const QPointF& windowPoint)
{
    QWidget* input = _touchView ? _touchView->embeddedInputWidget() : nullptr;
    if (!input || !_window || !_window->widget())
        return;
    if (type == QEvent::MouseButtonPress) {
        // A button the toolkit draws inside the input (a field's ⊗) takes its touch itself: the
        // input would only move its cursor there. The touch stays with it until it is lifted.
        auto* button
            = qobject_cast<QAbstractButton*>(input->childAt(input->mapFrom(_window->widget(), windowPoint.toPoint())));
        // The choice is kept in _inputTarget, so move and release go to the same widget as the
        // press.
        _inputTarget = button && button->isEnabled() ? static_cast<QWidget*>(button) : input;
    }
    // Falls back to the input if the remembered button is gone or no longer inside it.
    QWidget* target = _inputTarget && input->isAncestorOf(_inputTarget) ? _inputTarget.data() : input;
    const QPointF local = target->mapFrom(_window->widget(), windowPoint);
    // Press and move carry the left button as held and release carries none. Press and release
    // name the left button as the one that changed, and move names none, as Qt mouse events do.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Focus is set before the press event arrives, with the reason a mouse click would give.
    if (type == QEvent::MouseButtonPress)
        input->setFocus(Qt::MouseFocusReason);
    QMouseEvent event(static_cast<QEvent::Type>(type), local, local, target->mapToGlobal(local), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void TouchDispatcher::wheel(Window* window, const QPointF& windowPoint, const QPointF& deltaPoints)
{
    // The wheel walks up from the hit view. A view whose wheelScrolled handles it stops the walk;
    // otherwise the nearest scroll view with scrolling enabled takes it, and a disabled scroll
    // view lets it pass to its ancestors. With no view hit, the wheel is ignored.
    View* hit = window->hitTest(windowPoint);
    for (View* v = hit; v; v = v->superview()) {
        if (v->wheelScrolled(v->convertPointFromView(windowPoint, nullptr), deltaPoints))
            return;
        if (auto* scroll = qobject_cast<ScrollView*>(v)) {
            if (scroll->isScrollEnabled()) {
                scroll->scrollByWheel(deltaPoints);
                return;
            }
        }
    }
}

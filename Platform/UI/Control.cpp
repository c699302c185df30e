/*
 * Tracks a touch on a control through its enabled, highlighted and selected flags, and turns its
 * phases into control events. A touch down highlights the control and sends TouchDown. Moves set
 * the highlight according to whether the finger is within a 30-point slack around the bounds. The
 * end or a cancel clears the highlight and sends up-inside, up-outside or cancel. Actions are
 * stored with the events they want and an optional target, and every flag change calls
 * stateDidChange.
 */
#include "Platform/UI/Control.h"

#include "Platform/UI/TapGestureRecognizer.h"

Control::Control(const QRectF& frame) : View(frame) {}

void Control::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Disabling also drops the highlight, so the state of a disabled control never includes
    // Highlighted.
    if (!enabled)
        _highlighted = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    // Flags are ORed onto Normal; a selected, highlighted control yields Highlighted | Selected.
    unsigned s = ControlStateNormal;
    if (_highlighted)
        s |= ControlStateHighlighted;
    if (!_enabled)
        s |= ControlStateDisabled;
    if (_selected)
        s |= ControlStateSelected;
    return s;
}

void Control::addAction(unsigned events, const std::function<void(Control*)>& action, QObject* target)
{
    // hasTarget records whether a target was given, so an action whose target later reads as null
    // can be told apart from one that never had a target.
    _actions.push_back({events, action, target, target != nullptr});
}

void Control::removeTarget(QObject* target, unsigned events)
{
    // A null target removes matching actions of every target; an action matches if it shares any
    // event bit.
    std::erase_if(_actions,
                  [&](const Action& a) { return (target == nullptr || a.target == target) && (a.events & events); });
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // Actions run from a copy, and the QPointer stops the loop if an action destroys the control.
    QPointer<Control> self(this);
    const auto actions = _actions;
    for (const Action& action : actions) {
        if (!self)
            return;
        if (!(action.events & events) || (action.hasTarget && !action.target))
            continue;
        action.run(this);
    }
}

bool Control::touchIsInside(const Touch& touch) const
{
    // A finger's slack: the touch counts as inside a little beyond the edges.
    return bounds().adjusted(-30, -30, 30, 30).contains(touch.locationInView(this));
}

void Control::touchesBegan(const Touch&)
{
    if (!_enabled)
        return;
    _tracking = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const Touch& touch)
{
    if (!_tracking)
        return;
    const bool inside = touchIsInside(touch);
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEnded(const Touch& touch)
{
    if (!_tracking)
        return;
    _tracking = false;
    const bool inside = touchIsInside(touch);
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const Touch&)
{
    if (!_tracking)
        return;
    _tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    // Tap recognizers belonging to other views are refused, so they cannot take over the control's
    // touch; every other recognizer may begin.
    return !(qobject_cast<TapGestureRecognizer*>(recognizer) && recognizer->view() != this);
}

/*
 * Each touch method maps to one TouchPhase and goes through the virtual touchPhase, which tells
 * the delegate with the label's tag. A subclass that overrides touchPhase therefore sees every
 * phase.
 */
#include "Platform/UI/TouchLabel.h"

#include <QPointer>

TouchLabel::TouchLabel(const QRectF& frame) : Label(frame)
{
    setUserInteractionEnabled(true);
}

void TouchLabel::touchesBegan(const Touch& touch)
{
    touchPhase(TouchPhase::Began, touch);
}

void TouchLabel::touchesMoved(const Touch& touch)
{
    touchPhase(TouchPhase::Moved, touch);
}

void TouchLabel::touchesEnded(const Touch& touch)
{
    touchPhase(TouchPhase::Ended, touch);
}

void TouchLabel::touchesCancelled(const Touch& touch)
{
    touchPhase(TouchPhase::Cancelled, touch);
}

void TouchLabel::touchPhase(TouchPhase phase, const Touch&)
{
    if (TouchLabelDelegate* d = _delegate.get())
        d->touchLabelTouchPhase(this, phase, tag());
}

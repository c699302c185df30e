/*
 * Gives a tappable label its look and its tap report. The text turns blue when touched and black
 * when the touch is cancelled. When the touch ends, the text takes one of two blues, the delegate
 * receives the tag, and then the base class gets the phase.
 */
#include "Classes/Widget/ClickableUIlabel.h"

ClickableUIlabel::ClickableUIlabel(const QRectF& frame) : TouchLabel(frame)
{
    setLineBreakMode(LineBreakMode::TruncatingTail);
    setFont(Font::systemFontOfSize(18));
    setBackgroundColor(Color::clearColor());
    setUserInteractionEnabled(true);
}

void ClickableUIlabel::setOriginColor(const Color& color)
{
    _originColor = color;
    _hasOriginColor = true;
}

void ClickableUIlabel::touchPhase(TouchPhase phase, const Touch& touch)
{
    switch (phase) {
    case TouchPhase::Began:
        setTextColor(Color::blueColor());
        break;
    case TouchPhase::Cancelled:
        setTextColor(Color::blackColor());
        break;
    case TouchPhase::Ended: {
        setTextColor(_hasOriginColor ? Color::blueColor() : tappedColor());
        // The delegate may destroy this label during the callback; the guarded pointer detects
        // that, so the base call never runs on a deleted object.
        QPointer<ClickableUIlabel> self(this);
        if (ClickUILabelProtocol* d = clickDelegate())
            d->ClickableUIlabelTouchesWtihTag(this, tag());
        if (!self)
            return;
        break;
    }
    case TouchPhase::Moved:
        break;
    }
    // Every phase reaches the base class unless the label was destroyed during the tap callback.
    TouchLabel::touchPhase(phase, touch);
}

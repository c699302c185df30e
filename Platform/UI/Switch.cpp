/*
 * Draws the switch and flips it when a touch that was tracked ends near it, sending ValueChanged
 * after the new state is set.
 */
#include "Platform/UI/Switch.h"

#include <QPainter>

// Only the frame's origin is kept; the size is always 51 x 31.
Switch::Switch(const QRectF& frame) : Control(QRectF(frame.topLeft(), QSizeF(51, 31))) {}

void Switch::setOn(bool on, bool)
{
    _on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const Color& color)
{
    _onTint = color;
    setNeedsDisplay();
}

void Switch::touchesEnded(const Touch& touch)
{
    // Read before Control::touchesEnded runs, so the check sees whether this touch was tracked.
    const bool wasTracking = isTracking();
    // A 30-point margin lets a finger that drifted just off the switch still flip it.
    const bool inside = bounds().adjusted(-30, -30, 30, 30).contains(touch.locationInView(this));
    Control::touchesEnded(touch);
    if (wasTracking && inside && isEnabled()) {
        setOn(!_on, true);
        sendActionsForControlEvents(ControlEventValueChanged);
    }
}

void Switch::drawContent(QPainter& p)
{
    const QRectF track(0.5, 0.5, 50, 30);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(_on ? Qt::NoPen : QPen(QColor(229, 229, 229), 1.5));
    p.setBrush(_on ? _onTint.toQColor() : QColor(Qt::white));
    p.drawRoundedRect(track, 15, 15);
    // Off, the 28-point knob sits 1.5 from the left; on, at x 21, so it ends at 49 inside the 50.5
    // track edge.
    const QRectF knob(_on ? 21 : 1.5, 1.5, 28, 28);
    p.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    // Disabled, a translucent white layer is drawn over track and knob.
    if (!isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawRoundedRect(track, 15, 15);
    }
}

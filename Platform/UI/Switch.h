/*
 * Declares the switch control; setting its state or on-tint repaints it, and a state change from
 * Control repaints it too.
 */
#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"

// An on/off switch, 51 x 31 points. A tap flips it and sends ValueChanged.
class Switch : public Control {
    Q_OBJECT
public:
    explicit Switch(const QRectF& frame = QRectF());

    bool isOn() const { return _on; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return _onTint; }
    void setOnTintColor(const Color& color);

    void touchesEnded(const Touch& touch) override;

protected:
    QString defaultAccessibilityLabel() const override;
    QString defaultAccessibilityValue() const override;
    void drawContent(QPainter& painter) override;
    void stateDidChange() override { setNeedsDisplay(); }

private:
    bool _on = false;
    // Fills the track while on; off, the track is white with a grey outline.
    Color _onTint = Color::rgb(76, 217, 100);
};

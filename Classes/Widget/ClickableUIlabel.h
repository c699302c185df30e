#pragma once

#include <QPointer>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/TouchLabel.h"

class ClickableUIlabel;

// What a tappable label tells its owner.
class ClickUILabelProtocol {
public:
    virtual ~ClickUILabelProtocol() = default;
    virtual void ClickableUIlabelTouchesWtihTag(ClickableUIlabel* label, long tag) = 0;
};

// A label that reports a tap with its tag: blue while touched, black when the touch is taken
// away, and a tap is reported wherever the touch ended (a finger that slid off still counts).
class ClickableUIlabel : public TouchLabel {
    Q_OBJECT
public:
    explicit ClickableUIlabel(const QRectF& frame = QRectF());

    ClickUILabelProtocol* clickDelegate() const { return _clickDelegate.get(); }
    void setClickDelegate(ClickUILabelProtocol* delegate) { _clickDelegate = delegate; }
    // Once set, the label turns blue after a tap instead of the app's lighter blue.
    Color originColor() const { return _originColor; }
    void setOriginColor(const Color& color);

    static Color tappedColor() { return Color::rgb(59, 136, 195); }

protected:
    void touchPhase(TouchPhase phase, const Touch& touch) override;

private:
    DelegateRef<ClickUILabelProtocol> _clickDelegate;
    Color _originColor;
    bool _hasOriginColor = false;
};

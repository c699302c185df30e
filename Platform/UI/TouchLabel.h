#pragma once

#include "Platform/UI/Delegate.h"
#include "Platform/UI/Label.h"

class TouchLabel;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Optional callback of a touch label.
class TouchLabelDelegate {
public:
    virtual ~TouchLabelDelegate() = default;
    virtual void touchLabelTouchPhase(TouchLabel*, TouchPhase, int /*tag*/) {}
};

// A label that takes touches and reports each phase of a touch with its tag (a tappable station
// name). A touch that began on the label is reported until it ends, wherever it ends; a drag
// taken over by a scroll view around it ends as Cancelled. Subclasses override touchPhase.
class TouchLabel : public Label {
    Q_OBJECT
public:
    explicit TouchLabel(const QRectF& frame = QRectF());

    TouchLabelDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(TouchLabelDelegate* delegate) { _delegate = delegate; }

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    bool defaultIsAccessibilityElement() const override { return true; }
    unsigned defaultAccessibilityTraits() const override;
    // Tells the delegate; override to react first (and call this to keep the delegate told).
    virtual void touchPhase(TouchPhase phase, const Touch& touch);

private:
    DelegateRef<TouchLabelDelegate> _delegate;
};

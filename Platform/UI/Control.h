#pragma once

#include <QPointer>
#include <functional>
#include <vector>

#include "Platform/UI/View.h"

// Events a control sends to its actions (bit flags).
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
};

// States a control's look depends on (bit flags; Normal is none of them).
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

// A view that tracks a touch and sends actions: touch down, up inside / outside, cancel.
// Highlighted while the touch is down on it. Taps of superviews' recognizers don't take its touches.
class Control : public View {
    Q_OBJECT
public:
    explicit Control(const QRectF& frame = QRectF());

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return _tracking; }

    // `action` runs on the events, guarded by `target` (never called once it is gone).
    template <class T>
    void addTarget(T* target, void (T::*action)(), unsigned events)
    {
        QPointer<T> guard(target);
        addAction(
            events,
            [guard, action](Control*) {
                if (guard)
                    (guard.data()->*action)();
            },
            target);
    }
    // The same with the sending control as argument (cast to the action's parameter type).
    template <class T, class S>
    void addTarget(T* target, void (T::*action)(S*), unsigned events)
    {
        QPointer<T> guard(target);
        addAction(
            events,
            [guard, action](Control* sender) {
                if (guard)
                    (guard.data()->*action)(dynamic_cast<S*>(sender));
            },
            target);
    }
    void addAction(unsigned events, const std::function<void(Control*)>& action, QObject* target = nullptr);
    // Removes the actions added with this target (all of them for nullptr) for the events.
    void removeTarget(QObject* target, unsigned events);
    void sendActionsForControlEvents(unsigned events);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

protected:
    bool defaultIsAccessibilityElement() const override;
    unsigned defaultAccessibilityTraits() const override;
    // The look follows the state.
    virtual void stateDidChange() {}

private:
    struct Action {
        unsigned events;
        std::function<void(Control*)> run;
        QPointer<QObject> target;
        bool hasTarget;
    };
    bool touchIsInside(const Touch& touch) const;

    std::vector<Action> _actions;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
    bool _tracking = false;
};

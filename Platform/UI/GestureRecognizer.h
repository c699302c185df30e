#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <vector>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/GestureRecognizerDelegate.h"
#include "Platform/UI/View.h"

// Recognises a gesture in the touches on its view (and the view's subviews) and calls its
// actions. Owned by the view it is added to.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    GestureRecognizer();
    ~GestureRecognizer() override;

    View* view() const { return _view; }
    State state() const { return _state; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // When recognised, the view under the touch is told its touch was cancelled (default true).
    bool cancelsTouchesInView() const { return _cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { _cancelsTouchesInView = cancels; }
    GestureRecognizerDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(GestureRecognizerDelegate* delegate) { _delegate = delegate; }

    QPointF locationInView(const View* view) const;

    // The action, guarded: it is not called once `target` is gone.
    template <class T>
    void addTarget(T* target, void (T::*action)(GestureRecognizer*))
    {
        QPointer<T> guard(target);
        addAction([guard, action](GestureRecognizer* sender) {
            if (guard)
                (guard.data()->*action)(sender);
        });
    }
    void addAction(const std::function<void(GestureRecognizer*)>& action) { _actions.push_back(action); }

    // For the touch dispatcher.
    virtual void touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);
    virtual void reset();
    // A recognizer of the system's own (the edge drag back) hears each move before those of the
    // views under the touch, so a list or a map at the edge does not take the drag first.
    virtual bool takesPrecedence() const { return false; }
    bool isActive() const { return _state == State::Began || _state == State::Changed; }
    bool hasRecognized() const { return _state == State::Began || _state == State::Changed || _state == State::Ended; }

protected:
    // Asks the dispatcher to begin (continuous) or to recognise (discrete, `ended` true).
    bool requestBegin(bool ended);
    void setState(State state);
    void fail();
    QPointF _startWindowLocation;
    QPointF _windowLocation;

private:
    friend class View;
    friend class TouchDispatcher;
    void sendActions();

    QPointer<View> _view;
    State _state = State::Possible;
    bool _enabled = true;
    bool _cancelsTouchesInView = true;
    DelegateRef<GestureRecognizerDelegate> _delegate;
    std::vector<std::function<void(GestureRecognizer*)>> _actions;
};

#pragma once

#include <QEvent>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/View.h"

class Window;

// Turns the window's mouse events into touches: hit-tests the view tree, feeds the gesture
// recognizers of the hit view and its superviews, and tells the hit view (which passes on what
// it does not handle) unless a recognizer took the touch.
class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    // `hit` is the view the touch goes to (by default the one hit-tested under the point).
    void press(Window* window, const QPointF& windowPoint, View* hit = nullptr);
    // A whole tap (or long press) on a view, at a point of the window, as a finger makes it: the
    // screen reader's and the keyboard's press. False while a finger is down.
    bool tapOn(Window* window, View* view, const QPointF& windowPoint, bool longPress);
    void move(const QPointF& windowPoint);
    void release(const QPointF& windowPoint);
    void cancel();
    void wheel(Window* window, const QPointF& windowPoint, const QPointF& deltaPoints);

    bool requestBegin(GestureRecognizer* recognizer, bool ended);
    bool isTracking() const { return _active; }
    // Whether the touch being tracked went to a text input (which takes the focus itself).
    bool isTouchOnInput() const { return _active && _touchView && _touchView->embeddedInputWidget(); }

private:
    // Moves the touch to `windowPoint` and tells the recognizers still in the running.
    void advance(const QPointF& windowPoint, void (GestureRecognizer::*step)(const Touch&));
    // Hands the touch to the touched view, or its raw mouse event to the text input inside it,
    // unless a recognizer has taken the touch.
    void deliver(QEvent::Type inputEvent, void (View::*handler)(const Touch&), const Touch& touch,
                 const QPointF& windowPoint);
    void forwardToInput(int type, const QPointF& windowPoint);
    void cancelTouchInView();

    bool _active = false;
    Touch _touch;
    QPointer<Window> _window;
    QPointer<View> _hitView;
    QPointer<View> _touchView;
    // What inside the touched text input gets the touch: the input, or a button drawn in it.
    QPointer<QWidget> _inputTarget;
    QList<QPointer<GestureRecognizer>> _recognizers;
    bool _touchCancelled = false;
};

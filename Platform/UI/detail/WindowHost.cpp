#include "Platform/UI/detail/WindowHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

#include "Platform/UI/Window.h"
#include "Platform/UI/detail/InputComposition.h"
#include "Platform/UI/detail/KeyboardFocus.h"
#include "Platform/UI/detail/KeyboardView.h"
#include "Platform/UI/detail/TouchDispatcher.h"

WindowHost::WindowHost(Window* window) : _window(window)
{
    // The host takes the focus itself on a press (see mousePressEvent): left to the toolkit, a
    // press on the drawn keyboard would take it from the input being typed into.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

bool WindowHost::event(QEvent* event)
{
    // The host's paint comes first in a repaint of the window; its first one starts the first frame.
    if (event->type() == QEvent::Paint && _window && !_window->hasDrawnFirstFrame())
        _window->firstFrameDrawn();
    return QWidget::event(event);
}

void WindowHost::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool back = (event->key() == Qt::Key_Escape && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_Left && mods == Qt::AltModifier);
    // While the input method composes, its keys are its own (Escape drops the composition).
    const bool composing = InputComposition::isComposing(QApplication::focusWidget());
    if (!back && _window && !composing && KeyboardFocus::of(_window)->handleKey(event)) {
        event->accept();
        return;
    }
    if (!back || !_window || composing) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key held down repeats: one screen back per press, not a run through the stack.
    if (!event->isAutoRepeat())
        _window->goBack();
    event->accept();
}

void WindowHost::mousePressEvent(QMouseEvent* event)
{
    if (_window && event->button() == Qt::BackButton) {
        _window->goBack();
        return;
    }
    if (_window && event->button() == Qt::LeftButton) {
        KeyboardFocus::touched(_window);
        // A touch anywhere ends typing, except on an input (which takes the focus itself) and on
        // the keyboard the rider is typing with.
        const bool onKeyboard = qobject_cast<KeyboardView*>(_window->hitTest(event->position()));
        TouchDispatcher::instance().press(_window, event->position());
        _touchEndsTyping = !onKeyboard && !TouchDispatcher::instance().isTouchOnInput();
    }
}

void WindowHost::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        TouchDispatcher::instance().move(event->position());
}

void WindowHost::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Typing ends as the finger lifts, not as it lands: the keyboard going down moves what stands
    // above it (an input bar with its send button), and the touch must end where it began. The
    // keyboard waits for the events in hand, so the release below still finds the layout the
    // press found, and an action that gives an input the focus keeps the keyboard up.
    if (std::exchange(_touchEndsTyping, false))
        setFocus(Qt::MouseFocusReason);
    TouchDispatcher::instance().release(event->position());
}

bool WindowHost::focusNextPrevChild(bool next)
{
    if (!_window)
        return false;
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    return KeyboardFocus::of(_window)->handleKey(&tab);
}

void WindowHost::wheelEvent(QWheelEvent* event)
{
    if (!_window)
        return;
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 8.0 * 2.0;  // 15 degrees a notch -> 30 points
    TouchDispatcher::instance().wheel(_window, event->position(), delta);
    event->accept();
}

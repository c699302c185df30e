#pragma once

#include <QPointer>
#include <QWidget>

class Window;

// The top-level widget of a Window: receives the mouse and hands it to the touch dispatcher.
class WindowHost : public QWidget {
    Q_OBJECT
public:
    explicit WindowHost(Window* window);

protected:
    bool event(QEvent* event) override;
    // Escape and Alt+Left that no text input took go back (see Window::goBack).
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Tab goes through the window's elements, not the toolkit's own chain of inputs.
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<Window> _window;
    bool _touchEndsTyping = false;
};

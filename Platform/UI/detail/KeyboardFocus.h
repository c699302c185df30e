#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>

class QKeyEvent;
class QWidget;
class View;
class Window;

// The keyboard's way through a window: one element has the focus (a node of the accessible
// tree), Tab and Shift+Tab move it in reading order, the arrows move it through a list (or pan
// the map under it), Page Up and Page Down scroll, and Space and Return press it as a tap
// would. A ring shows where the focus is, only after a key was used and until the next touch, so
// a rider with a mouse sees the screens as they are. A modal view that opens takes the focus, and
// it goes back where it was when the modal view goes.
class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    static KeyboardFocus* of(Window* window);
    static QObject* focusedNode(Window* window);
    // Moves the focus to a node (a screen reader's "focus" or a key); `byKey` shows the ring.
    static void focusNode(Window* window, QObject* node, bool byKey);
    // A modal view came up in the window: its first element takes the focus.
    static void modalShown(Window* window);

    // A key the window got and no text input took; answers whether it was used.
    bool handleKey(QKeyEvent* event);
    // Tab or Shift+Tab from inside a field's text input.
    bool moveFromInput(View* field, bool forward);
    // A touch in the window: the ring goes until the next key.
    static void touched(Window* window);

    bool isRingShown() const { return _ringShown; }
    // Where the ring is drawn, in window coordinates (empty while it is not shown).
    QRectF ringFrame() const;

private:
    explicit KeyboardFocus(Window* window);
    QObject* current() const;
    void setCurrent(QObject* node, bool byKey);
    bool moveInChain(int step);
    bool moveInList(int step);
    bool scrollPage(int direction);
    void reveal(QObject* node);
    void updateRing();

    QPointer<Window> _window;
    QPointer<QObject> _node;
    QPointer<QObject> _beforeModal;
    QPointer<QWidget> _ring;
    QTimer _follow;
    bool _ringShown = false;
};

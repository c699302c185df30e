/*
 * Counts the text inputs that hold focus and shows or hides the on-screen keyboard view to match,
 * announcing each change through the will-show and will-hide signals. Gaining focus settles at
 * once. Losing focus settles on the next event-loop turn, so a hand-over between two inputs nets
 * out with no hide and show.
 */
#include "Platform/UI/Keyboard.h"

#include <QCoreApplication>
#include <QTimer>

#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/KeyboardView.h"

Keyboard* Keyboard::instance()
{
    // Made on first use and never deleted. Observers connect with a context object, so Qt drops
    // each connection when that object is destroyed.
    static Keyboard* keyboard = new Keyboard();
    return keyboard;
}

QMetaObject::Connection Keyboard::addWillShowObserver(QObject* context,
                                                      const std::function<void(const KeyboardInfo&)>& observer)
{
    return connect(instance(), &Keyboard::keyboardWillShow, context, observer);
}

QMetaObject::Connection Keyboard::addWillHideObserver(QObject* context,
                                                      const std::function<void(const KeyboardInfo&)>& observer)
{
    return connect(instance(), &Keyboard::keyboardWillHide, context, observer);
}

KeyboardInfo Keyboard::info() const
{
    KeyboardInfo i;
    const QRectF screen = Screen::bounds();
    // When visible, the frame is the bottom kHeight points of the screen; when hidden, it is the
    // same size just below the screen's lower edge.
    i.endFrame = _visible ? QRectF(0, screen.height() - kHeight, screen.width(), kHeight)
                          : QRectF(0, screen.height(), screen.width(), kHeight);
    return i;
}

void Keyboard::setReturnKeyType(ReturnKeyType type)
{
    _returnKeyType = type;
    KeyboardView::refresh();
}

QString Keyboard::returnKeyTitle(ReturnKeyType type)
{
    switch (type) {
    case ReturnKeyType::Go: return QStringLiteral("前往");
    case ReturnKeyType::Search: return QStringLiteral("搜索");
    case ReturnKeyType::Send: return QStringLiteral("发送");
    case ReturnKeyType::Next: return QStringLiteral("下一项");
    case ReturnKeyType::Done: return QStringLiteral("完成");
    case ReturnKeyType::Default: break;
    }
    return QStringLiteral("换行");
}

void Keyboard::inputDidGainFocus()
{
    ++_focused;
    settle();
}

void Keyboard::inputDidLoseFocus()
{
    _focused = std::max(0, _focused - 1);
    // Focus moving between two inputs loses one before the other gains it: decide afterwards.
    if (_settlePosted)
        return;
    // Several losses before the timer fires share one posted settle.
    _settlePosted = true;
    QTimer::singleShot(0, this, [this]() {
        _settlePosted = false;
        settle();
    });
}

void Keyboard::settle()
{
    const bool wanted = _focused > 0;
    if (wanted == _visible)
        return;
    // Set before emitting, so info() called from a signal handler already gives the new frame.
    _visible = wanted;
    KeyboardView::showIn(Window::keyWindow(), wanted);
    if (wanted)
        emit keyboardWillShow(info());
    else
        emit keyboardWillHide(info());
}

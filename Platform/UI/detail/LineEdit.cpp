#include "Platform/UI/detail/LineEdit.h"

#include <QKeyEvent>

#include "Platform/UI/detail/InputComposition.h"

#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/KeyboardFocus.h"

LineEdit::LineEdit(TextField* field, QWidget* parent) : QLineEdit(parent), _field(field)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The keys come to it by a tap, by its screen or by the window's own Tab; not by the
    // toolkit's pass over its inputs when the window is activated, which would open a screen
    // with its keyboard up.
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
}

void LineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (_field)
        _field->focusChanged(true);
}

void LineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (_field)
        _field->focusChanged(false);
}

void LineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    InputComposition::note(this, event);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    // The return key is the field's own, answered by its delegate (a search started, the keyboard
    // put away): it goes no further, where the window would take it for a press on the element
    // the ring is on, the field itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

bool LineEdit::focusNextPrevChild(bool next)
{
    Window* window = _field ? _field->window() : nullptr;
    return window && KeyboardFocus::of(window)->moveFromInput(_field, next);
}

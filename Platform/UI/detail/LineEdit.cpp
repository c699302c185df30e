#include "Platform/UI/detail/LineEdit.h"

#include "Platform/UI/detail/InputComposition.h"

#include "Platform/UI/TextField.h"

LineEdit::LineEdit(TextField* field, QWidget* parent) : QLineEdit(parent), _field(field)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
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

/*
 * Sets up a plain, frameless, transparent QTextEdit that the owning TextView places and scrolls.
 * It reports focus changes to that view and passes input-method events to InputComposition after
 * the editor has handled them. Wheel events are ignored so they go on to its parent.
 */
#include "Platform/UI/detail/TextEdit.h"

#include <QWheelEvent>

#include "Platform/UI/TextView.h"
#include "Platform/UI/detail/InputComposition.h"

TextEdit::TextEdit(TextView* view, QWidget* parent) : QTextEdit(parent), _view(view)
{
    setFrameStyle(QFrame::NoFrame);
    // Only a tap or the owner gives it the focus, never the window's activation.
    setFocusPolicy(Qt::ClickFocus);
    setAcceptRichText(false);
    // With both scroll bars off, the editor itself never shows scrolling controls.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    // Clicks on the viewport give focus to the editor itself, so focusInEvent runs and reports it.
    viewport()->setFocusProxy(this);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; }"));
}

void TextEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    if (_view)
        _view->focusChanged(true);
}

void TextEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (_view)
        _view->focusChanged(false);
}

void TextEdit::wheelEvent(QWheelEvent* event)
{
    // The text view does the scrolling.
    event->ignore();
}

void TextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QTextEdit::inputMethodEvent(event);
    InputComposition::note(this, event);
}

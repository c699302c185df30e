/*
 * A scrollable multi-line text editor. A TextEdit child is sized to the full height of its text
 * and placed inside the ScrollView. Scrolling comes from the scroll view moving the edit by the
 * content offset in placeEdit, not from the edit itself. Style properties are stored and applied
 * through applyStyle. Text edits relayout, keep the caret in sight and notify the delegate. The
 * _editing flag tracks focus and gates keyboard notifications and caret scrolling.
 */
#include "Platform/UI/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <cmath>

#include "Platform/UI/Keyboard.h"
#include "Platform/UI/detail/TextEdit.h"

namespace {

// Room between the view's edges and its text, as the phone's text views keep it.
const double kSide = 5;
const double kTopBottom = 8;

}  // namespace

TextView::TextView(const QRectF& frame) : ScrollView(frame)
{
    setBackgroundColor(Color::whiteColor());
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
    _edit = new TextEdit(this, widget());
    _edit->show();
    // Caret moves call keepCaretInSight, which acts only while editing.
    QObject::connect(_edit, &QTextEdit::textChanged, this, [this]() { textEdited(); });
    QObject::connect(_edit, &QTextEdit::cursorPositionChanged, this, [this]() { keepCaretInSight(); });
    applyStyle();
    setNeedsLayout();
}

TextView::~TextView()
{
    // This checks _editing rather than focus, matching what focusChanged last reported to the
    // keyboard.
    if (_editing)
        Keyboard::instance()->inputDidLoseFocus();
}

QString TextView::text() const
{
    return _edit->toPlainText();
}

void TextView::setText(const QString& text)
{
    {
        // With signals blocked, setText triggers no textViewDidChange, no relayout and no caret
        // scrolling. That is why setNeedsLayout follows the block.
        const QSignalBlocker block(_edit);
        _edit->setPlainText(text);
        // Styling is reapplied after new text is set, so the new paragraphs get the alignment
        // format.
        applyStyle();
        // The caret goes after the text, where the rider would go on typing.
        _edit->moveCursor(QTextCursor::End);
    }
    setNeedsLayout();
}

void TextView::setFont(const Font& font)
{
    _font = font;
    applyStyle();
    setNeedsLayout();
}

void TextView::setTextColor(const Color& color)
{
    _textColor = color;
    applyStyle();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    _alignment = alignment;
    applyStyle();
}

void TextView::setEditable(bool editable)
{
    _editable = editable;
    _edit->setReadOnly(!editable);
    // A non-editable view takes neither focus nor selection.
    _edit->setFocusPolicy(editable ? Qt::ClickFocus : Qt::NoFocus);
    _edit->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    if (!editable)
        resignFirstResponder();
}

void TextView::applyStyle()
{
    // Blocking here keeps format changes from reaching textEdited and the delegate.
    const QSignalBlocker block(_edit);
    _edit->setFont(_font.toQFont());
    QPalette palette = _edit->palette();
    palette.setColor(QPalette::Text, _textColor.toQColor());
    _edit->setPalette(palette);
    const Qt::Alignment align = _alignment == TextAlignment::Center
        ? Qt::AlignHCenter
        : (_alignment == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft);
    // The alignment of every paragraph, typed ones included.
    QTextCursor cursor(_edit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(align);
    cursor.mergeBlockFormat(format);
    _edit->setAlignment(align);
}

QWidget* TextView::embeddedInputWidget() const
{
    // A non-editable view reports no input widget.
    return _editable ? _edit->viewport() : nullptr;
}

bool TextView::becomeFirstResponder()
{
    if (!_editable)
        return false;
    _edit->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (_edit->hasFocus())
        _edit->clearFocus();
    return true;
}

bool TextView::isFirstResponder() const
{
    return _edit->hasFocus();
}

void TextView::focusChanged(bool focused)
{
    // Repeated notifications of the same state are ignored.
    if (focused == _editing)
        return;
    if (focused) {
        if (auto* d = _textDelegate.get(); d && !d->textViewShouldBeginEditing(this)) {
            // Focus is dropped on the next event-loop turn. _editing stays false, so the later
            // focus-out returns at the check above and the keyboard is never told.
            QTimer::singleShot(0, _edit, [edit = _edit]() { edit->clearFocus(); });
            return;
        }
        _editing = true;
        Keyboard::instance()->setReturnKeyType(ReturnKeyType::Default);
        Keyboard::instance()->inputDidGainFocus();
        if (auto* d = _textDelegate.get())
            d->textViewDidBeginEditing(this);
    } else {
        _editing = false;
        Keyboard::instance()->inputDidLoseFocus();
        if (auto* d = _textDelegate.get())
            d->textViewDidEndEditing(this);
    }
}

void TextView::textEdited()
{
    // Layout runs first so the content size fits the new text before scrolling to the caret.
    layoutSubviews();
    keepCaretInSight();
    if (auto* d = _textDelegate.get())
        d->textViewDidChange(this);
}

double TextView::textHeightForWidth(double width) const
{
    QTextDocument* doc = _edit->document();
    doc->setTextWidth(std::max(1.0, width));
    return std::ceil(doc->size().height());
}

QSizeF TextView::sizeThatFits(const QSizeF& size) const
{
    const double w = size.width() > 0 ? size.width() : width();
    // A width of 0 or less means the current width. For example, width 320 gives text width 310,
    // and text 40 high gives height 56.
    return QSizeF(w, textHeightForWidth(w - 2 * kSide) + 2 * kTopBottom);
}

void TextView::layoutSubviews()
{
    const double textWidth = std::max(1.0, width() - 2 * kSide);
    const EdgeInsets inset = contentInset();
    const double visible = height() - inset.top - inset.bottom - 2 * kTopBottom;
    // The edit is at least as tall as the visible area. For example, a 200-high view with no
    // insets has 184 visible; 40 of text becomes 184, making the content 200 high.
    const double textHeight = std::max(textHeightForWidth(textWidth), visible);
    setContentSize(QSizeF(width(), textHeight + 2 * kTopBottom));
    _edit->resize(static_cast<int>(std::ceil(textWidth)), static_cast<int>(std::ceil(textHeight)));
    // The edit's own scrolling is held at zero; only the content offset scrolls.
    _edit->verticalScrollBar()->setValue(0);
    // Outside a drag or deceleration, an offset beyond the new limits is pulled back, as after
    // text is deleted.
    if (!isDragging() && !isDecelerating()) {
        const QPointF min = minimumContentOffset(), max = maximumContentOffset();
        const QPointF at = contentOffset();
        const QPointF clampedOffset(std::clamp(at.x(), min.x(), max.x()), std::clamp(at.y(), min.y(), max.y()));
        if (clampedOffset != at)
            setContentOffset(clampedOffset);
    }
    placeEdit();
}

void TextView::placeEdit()
{
    // The edit sits at the margins minus the offset. For example, offset y=100 puts it at (5,-92).
    const QPointF at = QPointF(kSide, kTopBottom) - contentOffset();
    _edit->move(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
}

void TextView::contentOffsetDidChange()
{
    placeEdit();
}

void TextView::keepCaretInSight()
{
    if (!_editing)
        return;
    const QRect caret = _edit->cursorRect();
    // The caret rect is moved into content coordinates with 4 points of room above and below. For
    // example, caret (10,30,1,20) becomes (15,34,1,28).
    const QRectF inContent(caret.x() + kSide, caret.y() + kTopBottom - 4, caret.width(), caret.height() + 8);
    scrollRectToVisible(inContent, false);
}

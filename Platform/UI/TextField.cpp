/*
 * Wraps a toolkit line edit (LineEdit) as a child widget of the field. Font, colour and alignment
 * are stored on the field and pushed into the edit by applyStyle. The edit's text changes and
 * return presses come back as control events and delegate calls. The first-responder state is
 * simply whether the edit has focus, and focusChanged reports that state to the keyboard and
 * delegate. Layout places the left view and centres the edit vertically, while drawContent paints
 * only the border.
 */
#include "Platform/UI/TextField.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPalette>

#include "Platform/UI/Keyboard.h"
#include "Platform/UI/detail/LineEdit.h"

TextField::TextField(const QRectF& frame) : Control(frame)
{
    // The edit is parented to the field's widget(), and its signals are forwarded. Every text
    // change the edit signals sends EditingChanged, but setText blocks those signals.
    _edit = new LineEdit(this, widget());
    _edit->show();
    QObject::connect(_edit, &QLineEdit::textChanged, this, [this]() { textEdited(); });
    QObject::connect(_edit, &QLineEdit::returnPressed, this, [this]() { returnPressed(); });
    // Styling happens before the first layout, so the edit starts with the default 17-point font
    // and black text.
    applyStyle();
    setNeedsLayout();
}

TextField::~TextField()
{
    // A field destroyed while focused still tells the keyboard its input lost focus, as
    // focusChanged(false) would.
    if (_edit && _edit->hasFocus())
        Keyboard::instance()->inputDidLoseFocus();
}

QString TextField::text() const
{
    return _edit->text();
}

void TextField::setText(const QString& text)
{
    // With textChanged blocked, a programmatic setText sends no EditingChanged.
    const QSignalBlocker block(_edit);
    _edit->setText(text);
    setNeedsDisplay();
}

QString TextField::placeholder() const
{
    return _edit->placeholderText();
}
void TextField::setPlaceholder(const QString& placeholder)
{
    _edit->setPlaceholderText(placeholder);
}

void TextField::setFont(const Font& font)
{
    _font = font;
    applyStyle();
}

void TextField::setTextColor(const Color& color)
{
    _textColor = color;
    applyStyle();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    _alignment = alignment;
    applyStyle();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    _borderStyle = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure)
{
    _secure = secure;
    _edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setClearButtonMode(ViewMode mode)
{
    _clearButtonMode = mode;
    // The toolkit button is only on or off, so every mode but Never turns it on.
    _edit->setClearButtonEnabled(mode != ViewMode::Never);
}

QRectF TextField::clearButtonFrame() const
{
    // The result is empty for Never or empty text. Otherwise it is the first visible direct button
    // child of the edit, shifted by the edit's top-left into field coordinates. For example, a
    // button at (200,4) in an edit at (7,10) gives (207,14).
    if (_clearButtonMode == ViewMode::Never || text().isEmpty())
        return {};
    // The toolkit draws the ⊗ as a button of its own inside the input.
    for (const QAbstractButton* button : _edit->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (button->isVisibleTo(_edit))
            return QRectF(button->geometry().translated(_edit->geometry().topLeft()));
    return {};
}

void TextField::setLeftView(View* view)
{
    // Setting the same view again returns here, so that view is not deleted below.
    if (_leftView == view)
        return;
    delete _leftView.data();
    _leftView = view;
    if (view) {
        // With interaction off, touches on the icon fall through to the field.
        view->setUserInteractionEnabled(false);
        addSubview(view);
    }
    setNeedsLayout();
}

void TextField::setLeftViewMode(ViewMode mode)
{
    _leftViewMode = mode;
    setNeedsLayout();
}

void TextField::setReturnKeyType(ReturnKeyType type)
{
    _returnKeyType = type;
    // A focused field updates the keyboard at once; otherwise focusChanged applies the type when
    // focus arrives.
    if (isFirstResponder())
        Keyboard::instance()->setReturnKeyType(type);
}

void TextField::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    _edit->setEnabled(enabled);
}

void TextField::applyStyle()
{
    _edit->setFont(_font.toQFont());
    QPalette palette = _edit->palette();
    palette.setColor(QPalette::Text, _textColor.toQColor());
    palette.setColor(QPalette::PlaceholderText, QColor(199, 199, 205));
    _edit->setPalette(palette);
    Qt::Alignment align = Qt::AlignVCenter;
    align |= _alignment == TextAlignment::Center
        ? Qt::AlignHCenter
        : (_alignment == TextAlignment::Right ? Qt::AlignRight : Qt::AlignLeft);
    _edit->setAlignment(align);
}

QWidget* TextField::embeddedInputWidget() const
{
    return _edit;
}

bool TextField::becomeFirstResponder()
{
    // A disabled field refuses focus. True only means focus was requested, and the change itself
    // arrives through focusChanged.
    if (!isEnabled())
        return false;
    _edit->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (_edit->hasFocus())
        _edit->clearFocus();
    return true;
}

bool TextField::isFirstResponder() const
{
    return _edit->hasFocus();
}

void TextField::focusChanged(bool focused)
{
    if (focused) {
        // The return key type is set before the keyboard learns of the focus. The delegate is
        // called before the control event, in both branches.
        Keyboard::instance()->setReturnKeyType(_returnKeyType);
        Keyboard::instance()->inputDidGainFocus();
        if (auto* d = _delegate.get())
            d->textFieldDidBeginEditing(this);
        sendActionsForControlEvents(ControlEventEditingDidBegin);
    } else {
        Keyboard::instance()->inputDidLoseFocus();
        if (auto* d = _delegate.get())
            d->textFieldDidEndEditing(this);
        sendActionsForControlEvents(ControlEventEditingDidEnd);
    }
    // Relayout is needed because the left view's WhileEditing and UnlessEditing modes depend on
    // focus.
    setNeedsLayout();
}

void TextField::textEdited()
{
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::returnPressed()
{
    // With this setting on and no text, return is ignored entirely: no delegate call and no event.
    if (_enablesReturnKeyAutomatically && text().isEmpty())
        return;
    if (auto* d = _delegate.get())
        d->textFieldShouldReturn(this);
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::layoutSubviews()
{
    QRectF area = bounds();
    // Any bordered style keeps 7 points of padding at both sides.
    const double pad = _borderStyle == TextBorderStyle::None ? 0 : 7;
    area.adjust(pad, 0, -pad, 0);
    const bool editing = isFirstResponder();
    const bool showLeft = _leftView
        && (_leftViewMode == ViewMode::Always || (_leftViewMode == ViewMode::WhileEditing && editing)
            || (_leftViewMode == ViewMode::UnlessEditing && !editing));
    if (_leftView) {
        _leftView->setHidden(!showLeft);
        if (showLeft) {
            _leftView->setFrame(
                QRectF(area.x(), (height() - _leftView->height()) / 2, _leftView->width(), _leftView->height()));
            // Text starts 4 points right of the icon. For example, a bordered field with a 20-wide
            // icon puts the icon at x=7 and the text at x=31.
            area.setLeft(_leftView->frame().right() + 4);
        }
    }
    // The edit is one line plus 4 points tall and centred vertically. For example, a 20-point line
    // in a 44-high field gives y=10 and height 24. Width is clamped at 0 so a narrow field yields
    // no negative width.
    const double lineHeight = _font.lineHeight() + 4;
    const QRectF editRect(area.x(), (height() - lineHeight) / 2, std::max(0.0, area.width()), lineHeight);
    _edit->setGeometry(editRect.toRect());
}

void TextField::drawContent(QPainter& painter)
{
    // A half-point inset puts the 1-pixel border on pixel centres.
    const QRectF r = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
    switch (_borderStyle) {
    case TextBorderStyle::RoundedRect:
        painter.setPen(QPen(QColor(204, 204, 204), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(r, 5, 5);
        break;
    case TextBorderStyle::Line:
    // Line and Bezel draw the same unfilled grey rectangle; None draws nothing.
    case TextBorderStyle::Bezel:
        painter.setPen(QPen(QColor(120, 120, 120), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        break;
    case TextBorderStyle::None: break;
    }
}

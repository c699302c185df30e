/*
 * Builds and runs the modal alert. setUp puts the cancel title at index 0 and the others after it.
 * rebuild makes one button and one hairline per title. layoutSubviews stacks the title, a
 * scrolling message, the content view and the buttons in a 270-wide panel centred in the dimmed
 * overlay. show presents it over the key window and records it in a process-wide list that
 * visibleAlertViews reads. A tap goes through buttonTapped to finish, which runs once, tells the
 * delegate, fades the alert and removes it from its superview.
 */
#include "Platform/UI/AlertView.h"

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/ButtonOverlay.h"
#include "Platform/UI/detail/HairlineView.h"

namespace {

const double kPanelWidth = 270;
const double kButtonHeight = 44;
const Color kButtonColor = Color::rgb(0, 122, 255);

// Guarded pointers, so a deleted alert leaves a null entry that visibleAlertViews skips.
QList<QPointer<AlertView>>& shownAlerts()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

}  // namespace

AlertView::AlertView() : View(QRectF(0, 0, 320, 568))
{
    setBackgroundColor(Color::white(0, 0.4));
    _panel = ButtonOverlay::addPanel(this, Color::white(0.97), 7);
    _titleLabel = new Label();
    _titleLabel->setFont(Font::boldSystemFontOfSize(17));
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setNumberOfLines(0);
    _panel->addSubview(_titleLabel);
    _messageLabel = new Label();
    _messageLabel->setFont(Font::systemFontOfSize(14));
    _messageLabel->setTextAlignment(TextAlignment::Center);
    _messageLabel->setNumberOfLines(0);
    _messageScroll = new ScrollView();
    _messageScroll->setShowsHorizontalScrollIndicator(false);
    _messageScroll->addSubview(_messageLabel);
    _panel->addSubview(_messageScroll);
}

AlertView::~AlertView()
{
    shownAlerts().removeAll(this);
}

AlertView* AlertView::initWithTitle(const QString& title, const QString& message, AlertViewDelegate* delegate,
                                    const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
{
    auto* alert = new AlertView();
    alert->setUp(title, message, delegate, cancelButtonTitle, otherButtonTitles);
    return alert;
}

void AlertView::setUp(const QString& title, const QString& message, AlertViewDelegate* delegate,
                      const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
{
    _title = title;
    _message = message;
    _delegate = delegate;
    // Reset first, so calling setUp again builds from the new titles alone.
    _buttonTitles.clear();
    _cancelButtonIndex = -1;
    if (!cancelButtonTitle.isEmpty()) {
        _buttonTitles.append(cancelButtonTitle);
        _cancelButtonIndex = 0;
    }
    for (const QString& other : otherButtonTitles)
        if (!other.isEmpty())
            _buttonTitles.append(other);
    rebuild();
}

QRectF AlertView::panelFrame() const
{
    return _panel->frame();
}

void AlertView::setTitle(const QString& title)
{
    _title = title;
    rebuild();
}

void AlertView::setMessage(const QString& message)
{
    _message = message;
    rebuild();
}

int AlertView::addButtonWithTitle(const QString& title)
{
    _buttonTitles.append(title);
    rebuild();
    return static_cast<int>(_buttonTitles.size()) - 1;
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    return _buttonTitles.value(index);
}

void AlertView::setCancelButtonIndex(int index)
{
    _cancelButtonIndex = index;
    rebuild();
}

int AlertView::firstOtherButtonIndex() const
{
    for (int i = 0; i < _buttonTitles.size(); ++i)
        if (i != _cancelButtonIndex)
            return i;
    return -1;
}

void AlertView::setContentView(View* view)
{
    if (_contentView == view)
        return;
    // The previous content view is deleted, so a replaced view must not be used afterwards.
    delete _contentView.data();
    _contentView = view;
    if (view)
        _panel->addSubview(view);
    setNeedsLayout();
}

QList<Button*> AlertView::buttons() const
{
    return _buttons;
}

void AlertView::rebuild()
{
    _titleLabel->setText(_title);
    _messageLabel->setText(_message);
    ButtonOverlay::clear(_buttons, _lines);
    for (int i = 0; i < _buttonTitles.size(); ++i) {
        auto* button = ButtonOverlay::makeButton(_buttonTitles[i], kButtonColor,
                                                 i == _cancelButtonIndex ? Font::boldSystemFontOfSize(17)
                                                                         : Font::systemFontOfSize(17),
                                                 [this, i]() { buttonTapped(i); });
        // A title too long for its button is cut in the middle.
        button->titleLabel()->setLineBreakMode(LineBreakMode::TruncatingMiddle);
        _panel->addSubview(button);
        _buttons.append(button);
        auto* line = new HairlineView();
        _panel->addSubview(line);
        _lines.append(line);
    }
    setNeedsLayout();
}

void AlertView::layoutSubviews()
{
    double y = 20;
    const double inner = kPanelWidth - 32;
    if (!_title.isEmpty()) {
        const double h = _titleLabel->sizeThatFits(QSizeF(inner, 1e6)).height();
        _titleLabel->setFrame(QRectF(16, y, inner, h));
        y += h + 4;
    }
    _titleLabel->setHidden(_title.isEmpty());
    if (!_message.isEmpty()) {
        // The message gets what the screen leaves after the title, content and buttons.
        const double buttons = _buttons.size() == 2 ? kButtonHeight : kButtonHeight * _buttons.size();
        const double rest = 20 + (_contentView ? 8 + _contentView->height() : 0) + buttons;
        // Example: height 568, a 21-point title (y = 45) and one button (rest = 64) leave 399. A
        // 600-point message then shows 399 and scrolls.
        const double room = std::max(60.0, height() - 60 - y - rest);
        const double full = _messageLabel->sizeThatFits(QSizeF(inner, 1e6)).height();
        const double h = std::min(room, full);
        _messageScroll->setFrame(QRectF(16, y, inner, h));
        // The content size is the full text height, so scrolling reaches the last line.
        _messageScroll->setContentSize(QSizeF(inner, full));
        _messageLabel->setFrame(QRectF(0, 0, inner, full));
        y += h;
    }
    _messageScroll->setHidden(_message.isEmpty());
    if (_contentView) {
        y += 8;
        _contentView->setFrame(
            QRectF((kPanelWidth - _contentView->width()) / 2, y, _contentView->width(), _contentView->height()));
        y += _contentView->height();
    }
    y += 20;
    // Two buttons sit side by side (cancel on the left); otherwise they stack with cancel last.
    if (_buttons.size() == 2) {
        // Cancel sits on the left. With cancel at 0 or none, button 0 is on the left; with cancel
        // at 1, button 1 is.
        const int left = _cancelButtonIndex == 1 ? 1 : 0;
        _buttons[left]->setFrame(QRectF(0, y, kPanelWidth / 2, kButtonHeight));
        _buttons[1 - left]->setFrame(QRectF(kPanelWidth / 2, y, kPanelWidth / 2, kButtonHeight));
        _lines[0]->setFrame(QRectF(0, y - 1, kPanelWidth, 1));
        _lines[1]->setFrame(QRectF(kPanelWidth / 2 - 0.5, y, 1, kButtonHeight));
        y += kButtonHeight;
    } else {
        // Stacked, the others keep index order and cancel goes last, even though its index is 0.
        QList<int> order;
        for (int i = 0; i < _buttons.size(); ++i)
            if (i != _cancelButtonIndex)
                order.append(i);
        if (_cancelButtonIndex >= 0 && _cancelButtonIndex < _buttons.size())
            order.append(_cancelButtonIndex);
        for (int n = 0; n < order.size(); ++n) {
            _buttons[order[n]]->setFrame(QRectF(0, y, kPanelWidth, kButtonHeight));
            _lines[n]->setFrame(QRectF(0, y - 1, kPanelWidth, 1));
            y += kButtonHeight;
        }
    }
    // The panel is as tall as the stacked content and centred both ways.
    _panel->setFrame(QRectF((width() - kPanelWidth) / 2, (height() - y) / 2, kPanelWidth, y));
}

void AlertView::show()
{
    Window* window = Window::keyWindow();
    // Only the key window is used. Showing again while shown does nothing.
    if (!window || _visible)
        return;
    _visible = true;
    // Appended at show time, which keeps the list oldest first.
    shownAlerts().append(this);
    ButtonOverlay::present(this, window);
    setAlpha(0);
    View::animateWithDuration(0.2, [this]() { setAlpha(1); });
    Accessibility::postAlertShown(this);
}

void AlertView::buttonTapped(int index)
{
    // Taps after a dismissal has begun are ignored.
    if (_dismissing)
        return;
    QPointer<AlertView> self(this);
    if (auto* d = _delegate.get())
        d->alertViewClickedButtonAtIndex(this, index);
    // The click callback may delete the alert. Then finish is skipped and the will-dismiss and
    // did-dismiss callbacks never come.
    if (self)
        finish(index, true);
}

bool AlertView::cancelByRider()
{
    if (!_visible || _dismissing)
        return false;
    // An index outside the buttons taps nothing, yet returning true keeps the alert up and holding
    // the key.
    if (_cancelButtonIndex >= 0 && _cancelButtonIndex < _buttonTitles.size())
        buttonTapped(_cancelButtonIndex);
    return true;
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    finish(buttonIndex, animated);
}

void AlertView::finish(int index, bool animated)
{
    if (_dismissing)
        return;
    // Set before any callback, so a second dismiss from within the delegate returns at once.
    _dismissing = true;
    QPointer<AlertView> self(this);
    if (auto* d = _delegate.get())
        d->alertViewWillDismissWithButtonIndex(this, index);
    if (!self)
        return;
    // The fade is animated only while visible. When it ends, the alert leaves the shown list and
    // its superview before the delegate hears the index.
    ButtonOverlay::fadeOut(this, animated && _visible, [this, index]() {
        _visible = false;
        shownAlerts().removeAll(this);
        removeFromSuperview();
        if (auto* d = _delegate.get())
            d->alertViewDidDismissWithButtonIndex(this, index);
    });
}

QList<AlertView*> AlertView::visibleAlertViews()
{
    QList<AlertView*> out;
    // Skips deleted alerts, alerts not yet shown, and alerts already dismissing.
    for (const auto& a : std::as_const(shownAlerts()))
        if (a && a->_visible && !a->_dismissing)
            out.append(a.data());
    return out;
}

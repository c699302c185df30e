/*
 * Builds and runs an action sheet. initWithTitle orders the titles, rebuild makes one button per
 * title, and layoutSubviews stacks them in a rounded panel above a separate cancel panel at the
 * bottom. showInView adds the sheet over the window and slides the panels up. Every way out (a
 * button, a tap outside, cancelByRider, dismissWithClickedButtonIndex) goes through finish, which
 * runs once, tells the delegate, fades the sheet and removes it from its superview.
 */
#include "Platform/UI/ActionSheet.h"

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/ButtonOverlay.h"
#include "Platform/UI/detail/HairlineView.h"

namespace {
const double kMargin = 8;
const double kButtonHeight = 44;
}  // namespace

ActionSheet::ActionSheet() : View(QRectF(0, 0, 320, 568))
{
    setBackgroundColor(Color::white(0, 0.4));
    _group = ButtonOverlay::addPanel(this, Color::white(0.97), 5);
    _cancelGroup = ButtonOverlay::addPanel(this, Color::whiteColor(), 5);
    _titleLabel = new Label();
    _titleLabel->setFont(Font::systemFontOfSize(13));
    _titleLabel->setTextColor(Color::rgb(143, 143, 143));
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setNumberOfLines(0);
    _group->addSubview(_titleLabel);
}

ActionSheet::~ActionSheet() = default;

ActionSheet* ActionSheet::initWithTitle(const QString& title, ActionSheetDelegate* delegate,
                                        const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                                        const QStringList& otherButtonTitles)
{
    auto* sheet = new ActionSheet();
    sheet->_title = title;
    sheet->_delegate = delegate;
    // The destructive index is set only when a title is given; otherwise it stays -1 and no button
    // turns red.
    if (!destructiveButtonTitle.isEmpty()) {
        sheet->_destructiveButtonIndex = 0;
        sheet->_buttonTitles.append(destructiveButtonTitle);
    }
    // Empty titles are skipped, so the indexes stay contiguous.
    for (const QString& other : otherButtonTitles)
        if (!other.isEmpty())
            sheet->_buttonTitles.append(other);
    if (!cancelButtonTitle.isEmpty()) {
        // Example: destructive "Delete", others "A" and "B", cancel "Cancel" gives indexes 0, 1,
        // 2, and 3 for cancel.
        sheet->_cancelButtonIndex = static_cast<int>(sheet->_buttonTitles.size());
        sheet->_buttonTitles.append(cancelButtonTitle);
    }
    sheet->rebuild();
    return sheet;
}

int ActionSheet::addButtonWithTitle(const QString& title)
{
    _buttonTitles.append(title);
    rebuild();
    // The new index is its place in the list, so a button added after construction follows the
    // cancel button in index order.
    return static_cast<int>(_buttonTitles.size()) - 1;
}

void ActionSheet::setCancelButtonIndex(int index)
{
    _cancelButtonIndex = index;
    // Rebuilds because the cancel button's bold font and its panel depend on the index.
    rebuild();
}

void ActionSheet::rebuild()
{
    _titleLabel->setText(_title);
    // Drops the previous buttons and lines, so each rebuild starts from the titles alone.
    ButtonOverlay::clear(_buttons, _lines);
    for (int i = 0; i < _buttonTitles.size(); ++i) {
        const bool cancel = i == _cancelButtonIndex;
        auto* button = ButtonOverlay::makeButton(
            _buttonTitles[i], i == _destructiveButtonIndex ? Color::rgb(255, 59, 48) : Color::rgb(0, 122, 255),
            cancel ? Font::boldSystemFontOfSize(20) : Font::systemFontOfSize(20),
            [this, i]() { finish(i, true, true); });
        (cancel ? _cancelGroup : _group)->addSubview(button);
        _buttons.append(button);
        // Each non-cancel button gets a hairline above it, so the lines match the non-cancel
        // buttons one for one. layoutSubviews walks them with its own counter.
        if (!cancel) {
            auto* line = new HairlineView();
            _group->addSubview(line);
            _lines.append(line);
        }
    }
    setNeedsLayout();
}

void ActionSheet::layoutSubviews()
{
    // For example, a width of 320 leaves 304 for the panels.
    const double w = width() - 2 * kMargin;
    double y = 0;
    if (!_title.isEmpty()) {
        const double h = _titleLabel->sizeThatFits(QSizeF(w - 30, 1e6)).height();
        _titleLabel->setFrame(QRectF(15, 14, w - 30, h));
        // 14 points above the title and 14 below it.
        y = h + 28;
    }
    _titleLabel->setHidden(_title.isEmpty());
    int line = 0;
    for (int i = 0; i < _buttons.size(); ++i) {
        if (i == _cancelButtonIndex)
            continue;
        _lines[line++]->setFrame(QRectF(0, y - 1, w, 1));
        _buttons[i]->setFrame(QRectF(0, y, w, kButtonHeight));
        y += kButtonHeight;
    }
    // With no title the first line would sit on the panel's top edge, so it is hidden.
    if (line > 0 && _title.isEmpty())
        _lines[0]->setHidden(true);
    // An index outside the buttons counts as no cancel, and its panel is hidden.
    const bool hasCancel = _cancelButtonIndex >= 0 && _cancelButtonIndex < _buttons.size();
    double bottom = height() - kMargin;
    if (hasCancel) {
        _cancelGroup->setFrame(QRectF(kMargin, bottom - kButtonHeight, w, kButtonHeight));
        _buttons[_cancelButtonIndex]->setFrame(QRectF(0, 0, w, kButtonHeight));
        // Example: height 568 puts the cancel panel at 516. The group then ends at 508, so a
        // 44-point title plus two buttons (y = 132) starts at 376.
        bottom -= kButtonHeight + kMargin;
    }
    _cancelGroup->setHidden(!hasCancel);
    _group->setFrame(QRectF(kMargin, bottom - y, w, y));
    // Hidden when there is no title and every button is cancel.
    _group->setHidden(y <= 0);
}

void ActionSheet::showInView(View* view)
{
    Window* window = view && view->window() ? view->window() : Window::keyWindow();
    // Showing again while shown does nothing.
    if (!window || _visible)
        return;
    _visible = true;
    ButtonOverlay::present(this, window);
    // Slides up with the dimming fading in.
    const QRectF group = _group->frame(), cancel = _cancelGroup->frame();
    // Moves the group's top to the bottom edge. Both panels move by the same amount, so they keep
    // their spacing while sliding.
    const double drop = height() - group.top();
    _group->setFrame(group.translated(0, drop));
    _cancelGroup->setFrame(cancel.translated(0, drop));
    setAlpha(0);
    View::animateWithDuration(0.25, [this, group, cancel]() {
        setAlpha(1);
        _group->setFrame(group);
        _cancelGroup->setFrame(cancel);
    });
    Accessibility::postAlertShown(this);
}

void ActionSheet::touchesEnded(const Touch& touch)
{
    // Outside the buttons: the same as cancel, when there is one.
    const QPointF p = touch.locationInView(this);
    // Taps inside a panel are left to the buttons.
    if (_group->frame().contains(p) || _cancelGroup->frame().contains(p))
        return;
    // Without a cancel button, a tap outside does nothing.
    if (_cancelButtonIndex >= 0)
        finish(_cancelButtonIndex, true, true);
}

bool ActionSheet::cancelByRider()
{
    if (!_visible || _dismissing)
        return false;
    if (_cancelButtonIndex >= 0)
        finish(_cancelButtonIndex, true, true);
    // True whenever the sheet is shown and not already leaving, even when it has no cancel button
    // and stays up.
    return true;
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    // Not a click: the delegate hears only the dismissal.
    finish(buttonIndex, animated, false);
}

void ActionSheet::finish(int index, bool animated, bool clicked)
{
    if (_dismissing)
        return;
    // Set first so that taps during the fade, or re-entrant calls, are ignored.
    _dismissing = true;
    QPointer<ActionSheet> self(this);
    if (clicked)
        if (auto* d = _delegate.get())
            d->actionSheetClickedButtonAtIndex(this, index);
    // The click callback may have deleted the sheet. If so, nothing else runs, including the
    // dismiss callback.
    if (!self)
        return;
    // Animates only while visible. When done, the sheet is removed before the delegate hears the
    // index.
    ButtonOverlay::fadeOut(this, animated && _visible, [this, index]() {
        _visible = false;
        removeFromSuperview();
        if (auto* d = _delegate.get())
            d->actionSheetDidDismissWithButtonIndex(this, index);
    });
}

/*
 * Builds a search bar from a rounded text field, with a magnifier as the field's left view, and a
 * Cancel button kept hidden until asked for. The field's editing events and the button's tap each
 * go to a private handler that tells the delegate. Text, placeholder, return-key settings and
 * first-responder status pass straight through to the field. layoutSubviews puts the button at the
 * right edge when it shows, and the field takes the rest of the width.
 */
#include "Platform/UI/SearchBar.h"

#include <QPainter>
#include <QPointer>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"

namespace {

// The size of the magnifier and of any icon set with setSearchIcon.
const double kIcon = 15;
const double kFieldHeight = 28;
const double kMargin = 8;

// The grey magnifier of a search field.
class MagnifierView : public View {
public:
    // The drawing stays within the 15-point square: a 9-point circle from 1.5 to 10.5, and a
    // handle from 9.3 to 13.5.
    MagnifierView() : View(QRectF(0, 0, kIcon, kIcon)) {}

protected:
    void drawContent(QPainter& p) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(142, 142, 147), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.3, 9.3), QPointF(13.5, 13.5));
    }
};

}  // namespace

// Puts the bar where a navigation bar would be, directly below the 20-point status bar, at the
// bar's own height kHeight.
QRectF SearchBar::frameInPlaceOfNavigationBar(double width)
{
    return QRectF(0, Screen::statusBarHeight(), width, kHeight);
}

SearchBar::SearchBar(const QRectF& frame) : View(frame)
{
    _field = new TextField();
    _field->setFont(Font::systemFontOfSize(14));
    _field->setBorderStyle(TextBorderStyle::RoundedRect);
    _field->setReturnKeyType(ReturnKeyType::Search);
    _field->setClearButtonMode(ViewMode::WhileEditing);
    _field->setAccessibilityTraits(AccessibilityTraitSearchField);
    _icon = new MagnifierView();
    _field->setLeftView(_icon);
    // The icon shows whether or not the field is being edited.
    _field->setLeftViewMode(ViewMode::Always);
    addSubview(_field);
    _field->addAction(
        ControlEventEditingDidBegin, [this](Control*) { began(); }, this);
    _field->addAction(
        ControlEventEditingDidEnd, [this](Control*) { ended(); }, this);
    _field->addAction(
        ControlEventEditingChanged, [this](Control*) { changed(); }, this);
    // The return key ends editing on exit, and that is what counts as pressing Search.
    _field->addAction(
        ControlEventEditingDidEndOnExit, [this](Control*) { searchPressed(); }, this);

    _cancel = new Button(QRectF(), ButtonType::System);
    _cancel->setTitle(QStringLiteral("取消"));
    _cancel->titleLabel()->setFont(Font::systemFontOfSize(16));
    // The button stays hidden until setShowsCancelButton(true); layoutSubviews reserves its room
    // only while _showsCancel is set.
    _cancel->setHidden(true);
    _cancel->addAction(
        ControlEventTouchUpInside, [this](Control*) { cancelTapped(); }, this);
    addSubview(_cancel);
    setNeedsLayout();
}

QString SearchBar::text() const
{
    return _field->text();
}

void SearchBar::setText(const QString& text)
{
    _field->setText(text);
}

QString SearchBar::placeholder() const
{
    return _field->placeholder();
}

void SearchBar::setPlaceholder(const QString& placeholder)
{
    _field->setPlaceholder(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows, bool animated)
{
    // Repeating the current value returns early, so neither the fade nor the layout runs again.
    if (shows == _showsCancel)
        return;
    _showsCancel = shows;
    _cancel->setHidden(!shows);
    if (animated) {
        _cancel->setAlpha(shows ? 0 : 1);
        // When showing, the button starts transparent and fades in, while layoutSubviews inside
        // the animation block narrows the field alongside it.
        View::animateWithDuration(0.25, [this]() {
            _cancel->setAlpha(1);
            layoutSubviews();
        });
    } else {
        // Without animation, the field resizes on the next layout pass.
        setNeedsLayout();
    }
}

void SearchBar::setShowsBackground(bool shows)
{
    _showsBackground = shows;
    setNeedsDisplay();
}

void SearchBar::setBarTintColor(const Color& color)
{
    _barTint = color;
    setNeedsDisplay();
}

void SearchBar::setSearchIcon(const Image& image)
{
    // A custom icon takes the magnifier's place in an image view of the same size, scaled to fit
    // without distortion.
    auto* view = new ImageView(QRectF(0, 0, kIcon, kIcon));
    view->setContentMode(ContentMode::ScaleAspectFit);
    view->setImage(image);
    _icon = view;
    _field->setLeftView(view);
}

ReturnKeyType SearchBar::returnKeyType() const
{
    return _field->returnKeyType();
}

void SearchBar::setReturnKeyType(ReturnKeyType type)
{
    _field->setReturnKeyType(type);
}

bool SearchBar::enablesReturnKeyAutomatically() const
{
    return _field->enablesReturnKeyAutomatically();
}

void SearchBar::setEnablesReturnKeyAutomatically(bool enables)
{
    _field->setEnablesReturnKeyAutomatically(enables);
}

bool SearchBar::becomeFirstResponder()
{
    return _field->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder()
{
    return _field->resignFirstResponder();
}

bool SearchBar::isFirstResponder() const
{
    return _field->isFirstResponder();
}

void SearchBar::began()
{
    QPointer<SearchBar> self(this);
    // If the delegate refuses, editing is ended at once, and searchBarTextDidBeginEditing is not
    // sent.
    if (auto* d = _delegate.get(); d && !d->searchBarShouldBeginEditing(this)) {
        // The delegate's answer may have destroyed the bar, so the field is touched only if self
        // still lives.
        if (self)
            _field->resignFirstResponder();
        return;
    }
    if (auto* d = _delegate.get())
        d->searchBarTextDidBeginEditing(this);
}

void SearchBar::ended()
{
    if (auto* d = _delegate.get())
        d->searchBarTextDidEndEditing(this);
}

void SearchBar::changed()
{
    if (auto* d = _delegate.get())
        d->searchBarTextDidChange(this, _field->text());
}

void SearchBar::searchPressed()
{
    if (auto* d = _delegate.get())
        d->searchBarSearchButtonClicked(this);
}

void SearchBar::cancelTapped()
{
    if (auto* d = _delegate.get())
        d->searchBarCancelButtonClicked(this);
}

void SearchBar::layoutSubviews()
{
    double right = width() - kMargin;
    if (_showsCancel) {
        const QSizeF size = _cancel->sizeThatFits(QSizeF(100, height()));
        // The button is at least 44 points wide, otherwise its title plus 8. A 40-point title
        // gives 48, placed at x 270 in a 320-wide bar, so the field ends at 268.
        const double w = std::max(44.0, size.width() + 8);
        _cancel->setFrame(QRectF(width() - w - 2, 0, w, height()));
        right = _cancel->frame().left() - 2;
    }
    // With a height of 44 the field is 28 high and starts at y 8; a bar under 32 points high
    // shrinks the field to leave 2 points above and below.
    const double fieldHeight = std::min(kFieldHeight, height() - 4);
    // The width never goes below zero, even if the button leaves no room; without the button, a
    // 320-wide bar gives a field 304 wide.
    _field->setFrame(QRectF(kMargin, (height() - fieldHeight) / 2, std::max(0.0, right - kMargin), fieldHeight));
}

void SearchBar::drawContent(QPainter& painter)
{
    if (!_showsBackground)
        return;
    painter.fillRect(bounds(), _barTint.toQColor());
    // A half-point translucent black line marks the bottom edge of the bar.
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), QColor(0, 0, 0, 50));
}

/*
 * Lays out and draws the bar for one navigation item at a time. showItem stores the item and the
 * back callback and rebuilds whenever the item reports a change. rebuild borrows the item's custom
 * views as subviews, recording each one's owner in a "barOwner" property, and clearItemViews hands
 * them back before the next rebuild. Tint and title colours follow the bar tint's luma until they
 * are set explicitly.
 */
#include "Platform/UI/NavigationBar.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"

namespace {

const double kMargin = 10;
const double kSpacing = 8;

// Draws the back chevron at scale 2, a 26×44 pixel image for a 13×22 point glyph, in the given
// colour.
Image chevronImage(const Color& color)
{
    const double scale = 2;
    QImage image(QSize(13 * scale, 22 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPen pen(color.toQColor(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath path;
    path.moveTo(10.5, 2);
    path.lineTo(2, 11);
    path.lineTo(10.5, 20);
    p.drawPath(path);
    p.end();
    return Image::fromQImage(image, scale, QStringLiteral("navigation_back_chevron"));
}

bool isDark(const Color& c)
{
    // A colour counts as dark when its luma, with weights 0.299, 0.587 and 0.114, is below 0.75.
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 0.75;
}

}  // namespace

NavigationBar::NavigationBar()
    : View(QRectF(0, Screen::statusBarHeight(), Screen::bounds().width(), Screen::navigationBarHeight()))
{
    _titleLabel = new Label();
    _titleLabel->setFont(Font::boldSystemFontOfSize(17));
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setAccessibilityTraits(AccessibilityTraitStaticText | AccessibilityTraitHeader);
    addSubview(_titleLabel);
    _backButton = new Button();
    _backButton->setTitle(QStringLiteral("返回"));
    _backButton->titleLabel()->setFont(Font::systemFontOfSize(17));
    _backButton->setTitleEdgeInsets({0, 6, 0, 0});
    _backButton->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    // A tap only calls the back callback given to showItem; with none set it does nothing.
    _backButton->addAction(ControlEventTouchUpInside, [this](Control*) {
        if (_back)
            _back();
    });
    addSubview(_backButton);
    _backButton->setHidden(true);
    // Runs the colour setup once, so the chevron image and the title colour exist before any item
    // is shown.
    setBarTintColor(_barTint);
}

void NavigationBar::setBarTintColor(const Color& color)
{
    _barTint = color;
    // An explicit tint is kept; otherwise clear is passed, so tintColor() recomputes the automatic
    // colour for the new bar tint and the chevron is redrawn in it.
    setTintColor(_tintSet ? _tint : Color::clearColor());
    if (!_titleColorSet)
        _titleLabel->setTextColor(titleColor());
    setNeedsDisplay();
    if (superview())
        superview()->setNeedsDisplay();
}

Color NavigationBar::tintColor() const
{
    if (_tintSet)
        return _tint;
    return isDark(_barTint) ? Color::whiteColor() : Color::rgb(0, 122, 255);
}

void NavigationBar::setTintColor(const Color& color)
{
    _tint = color;
    // A clear colour means unset, so tintColor() falls back to white over dark bars and blue
    // otherwise.
    _tintSet = !color.isClear();
    const Color tint = tintColor();
    _backButton->setImage(chevronImage(tint));
    _backButton->setTitleColor(tint);
    _backButton->setTitleColor(tint.withAlpha(0.3), ControlStateHighlighted);
}

Color NavigationBar::titleColor() const
{
    if (_titleColorSet)
        return _titleColor;
    return isDark(_barTint) ? Color::whiteColor() : Color::blackColor();
}

void NavigationBar::setTitleColor(const Color& color)
{
    _titleColor = color;
    _titleColorSet = true;
    _titleLabel->setTextColor(color);
}

void NavigationBar::showItem(NavigationItem* item, bool showsBack, const std::function<void()>& back)
{
    // The previous item's change connection is dropped, so only the shown item triggers rebuilds.
    if (_itemConnection)
        disconnect(_itemConnection);
    _item = item;
    _showsBack = showsBack;
    _back = back;
    if (item)
        _itemConnection = connect(item, &NavigationItem::changed, this, [this]() { rebuild(); });
    rebuild();
}

void NavigationBar::clearItemViews()
{
    // Item views go back to their items, which own them.
    for (const auto& view : std::as_const(_itemViews)) {
        if (!view)
            continue;
        // The owner was recorded by rebuild; reparenting to it keeps the view alive after it
        // leaves the bar.
        QObject* owner = view->property("barOwner").value<QObject*>();
        view->removeFromSuperview();
        view->setParent(owner);
    }
    _itemViews.clear();
    _left = nullptr;
    _titleView = nullptr;
    _rights.clear();
}

void NavigationBar::rebuild()
{
    clearItemViews();
    auto place = [this](View* view, QObject* owner) {
        view->setProperty("barOwner", QVariant::fromValue(owner));
        addSubview(view);
        _itemViews.append(view);
    };
    _backButton->setHidden(true);
    _titleLabel->setHidden(true);
    if (_item) {
        BarButtonItem* left = _item->leftBarButtonItem();
        if (left && left->customView()) {
            _left = left->customView();
            place(_left, left);
        } else if (_showsBack && !_item->hidesBackButton() && !left) {
            _backButton->setHidden(false);
            _backButton->sizeToFit();
        }
        if (View* titleView = _item->titleView()) {
            _titleView = titleView;
            place(titleView, _item);
        } else {
            _titleLabel->setText(_item->title());
            _titleLabel->setHidden(false);
        }
        // Right items are stacked leftwards from the right edge in layoutSubviews, so the first
        // item is outermost; items without a custom view are skipped.
        for (BarButtonItem* right : _item->rightBarButtonItems()) {
            if (right->customView()) {
                _rights.append(right->customView());
                place(right->customView(), right);
            }
        }
    }
    setNeedsLayout();
    layoutIfNeeded();
}

Control* NavigationBar::shownBackControl() const
{
    // A bar that is off screen or inside a hidden ancestor has no back control to press.
    if (!window())
        return nullptr;
    for (const View* v = superview(); v; v = v->superview())
        if (v->isHidden())
            return nullptr;
    Control* back = nullptr;
    if (isHidden()) {
        // The screen on top hid the bar; it may have put a way back of its own on screen.
        back = _item ? _item->backControl() : nullptr;
        for (const View* v = back; v; v = v->superview())
            if (v->isHidden())
                return nullptr;
        if (back && back->window() != window())
            back = nullptr;
    } else if (!_backButton->isHidden()) {
        back = _backButton;
    } else if (BarButtonItem* left = _item ? _item->leftBarButtonItem() : nullptr; left && left->isBackItem()) {
        // A left item marked as the way back counts only if its view is a control still shown in
        // this bar.
        back = qobject_cast<Control*>(left->customView());
        if (back && (back->isHidden() || back->superview() != this))
            back = nullptr;
    }
    return back && back->isEnabled() ? back : nullptr;
}

bool NavigationBar::pressBackButton()
{
    Control* back = shownBackControl();
    if (!back)
        return false;
    back->sendActionsForControlEvents(ControlEventTouchUpInside);
    return true;
}

void NavigationBar::layoutSubviews()
{
    const double h = height();
    double leftEdge = kMargin;
    if (_left) {
        _left->setFrame(QRectF(kMargin, (h - _left->height()) / 2, _left->width(), _left->height()));
        leftEdge = _left->frame().right() + kSpacing;
    } else if (!_backButton->isHidden()) {
        // The back button starts 6 points in and is 10 wider than its fitted size. A fitted width
        // of 60 gives a frame from 6 to 76 and a left edge of 84.
        const QSizeF size = _backButton->sizeThatFits(QSizeF(200, h));
        _backButton->setFrame(QRectF(6, 0, size.width() + 10, h));
        leftEdge = _backButton->frame().right() + kSpacing;
    }
    double rightEdge = width() - kMargin;
    for (const auto& view : std::as_const(_rights)) {
        if (!view)
            continue;
        view->setFrame(QRectF(rightEdge - view->width(), (h - view->height()) / 2, view->width(), view->height()));
        rightEdge = view->frame().left() - kSpacing;
    }
    // The title label reserves the larger side width on both sides to stay centred. With width
    // 320, left edge 84 and right edge 270, side is max(84, 50) = 84, giving a label 152 wide at x
    // 84.
    const double side = std::max(leftEdge, width() - rightEdge);
    if (_titleView) {
        QRectF f = _titleView->frame();
        // A title view is centred if it fits. Otherwise it moves right to clear leftEdge, then
        // left to end at rightEdge, but never left of leftEdge.
        double x = (width() - f.width()) / 2;
        x = std::max(x, leftEdge);
        if (x + f.width() > rightEdge)
            x = std::max(leftEdge, rightEdge - f.width());
        _titleView->setFrame(QRectF(x, (h - f.height()) / 2, f.width(), f.height()));
    } else {
        const double w = std::max(0.0, width() - 2 * side);
        _titleLabel->setFrame(QRectF(side, 0, w, h));
    }
}

void NavigationBar::drawContent(QPainter& painter)
{
    painter.fillRect(bounds(), _barTint.toQColor());
    // The bottom hairline is more opaque over light bars (alpha 70) than over dark ones (40).
    QColor line(0, 0, 0, isDark(_barTint) ? 40 : 70);
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), line);
}

/*
 * Implements a state-driven button. Per-state tables of titles, title colours, images and
 * background images are resolved by a fallback lookup, and refresh pushes the result into the
 * title label and image view. It runs after every setter and every control-state change, so
 * changes show at once. Layout treats image and title as one block placed centred, left or right
 * inside the content insets, with per-element insets shifting each. The background image is
 * painted directly rather than held in a subview.
 */
#include "Platform/UI/Button.h"

#include <QPainter>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {
const Color kSystemTint = Color::rgb(0, 122, 255);
}

Button::Button(const QRectF& frame, ButtonType type) : Control(frame), _type(type)
{
    _imageView = new ImageView();
    _imageView->setContentMode(ContentMode::ScaleToFill);
    addSubview(_imageView);
    _titleLabel = new Label();
    _titleLabel->setFont(Font::systemFontOfSize(type == ButtonType::System ? 15 : 18));
    _titleLabel->setTextAlignment(TextAlignment::Center);
    _titleLabel->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    addSubview(_titleLabel);
    refresh();
}

// Resolves a combined state bit mask. It tries the exact entry first, then disabled, selected and
// highlighted alone in that priority, then normal, then the fallback. For highlighted|selected
// with only a selected title set, the selected title wins.
template <class V>
V Button::lookup(const QHash<unsigned, V>& table, unsigned state, const V& fallback) const
{
    auto it = table.constFind(state);
    if (it != table.constEnd())
        return *it;
    if (state & ControlStateDisabled) {
        it = table.constFind(ControlStateDisabled);
        if (it != table.constEnd())
            return *it;
    }
    if (state & ControlStateSelected) {
        it = table.constFind(ControlStateSelected);
        if (it != table.constEnd())
            return *it;
    }
    if (state & ControlStateHighlighted) {
        it = table.constFind(ControlStateHighlighted);
        if (it != table.constEnd())
            return *it;
    }
    return table.value(ControlStateNormal, fallback);
}

void Button::setTitle(const QString& title, unsigned state)
{
    _titles.insert(state, title);
    refresh();
}

QString Button::titleForState(unsigned state) const
{
    return lookup(_titles, state, QString());
}

void Button::setTitleColor(const Color& color, unsigned state)
{
    _titleColors.insert(state, color);
    refresh();
}

Color Button::titleColorForState(unsigned state) const
{
    // Default colours: system blue for system buttons, white for custom ones.
    const Color base = _type == ButtonType::System ? kSystemTint : Color::whiteColor();
    Color color = lookup(_titleColors, state, base);
    // A pressed system button with no colour for that exact state fades to a quarter of its alpha,
    // so a colour set only for normal still fades.
    if (_type == ButtonType::System && (state & ControlStateHighlighted) && !_titleColors.contains(state))
        color = color.withAlpha(color.a * 0.25);
    // Disabled without a disabled colour of its own, a system button turns a fixed grey and a
    // custom one halves its alpha. This overrides the pressed fade.
    if ((state & ControlStateDisabled) && !_titleColors.contains(ControlStateDisabled))
        color = _type == ButtonType::System ? Color::white(0.6) : color.withAlpha(color.a * 0.5);
    return color;
}

void Button::setImage(const Image& image, unsigned state)
{
    _images.insert(state, image);
    refresh();
    setNeedsLayout();
}

Image Button::imageForState(unsigned state) const
{
    return lookup(_images, state, Image());
}

void Button::setBackgroundImage(const Image& image, unsigned state)
{
    _backgrounds.insert(state, image);
    refresh();
}

Image Button::backgroundImageForState(unsigned state) const
{
    return lookup(_backgrounds, state, Image());
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    _contentInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    _titleInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    _imageInsets = insets;
    setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    _alignment = alignment;
    setNeedsLayout();
}

void Button::stateDidChange()
{
    refresh();
}

void Button::refresh()
{
    const unsigned s = state();
    _titleLabel->setText(titleForState(s));
    _titleLabel->setTextColor(titleColorForState(s));
    // An empty title or a null image hides its subview rather than leaving a blank area.
    _titleLabel->setHidden(titleForState(s).isEmpty());
    _imageView->setImage(imageForState(s));
    _imageView->setHidden(imageForState(s).isNull());
    // A custom button darkens its image while pressed, unless it has a highlighted image or
    // adjustsImageWhenHighlighted is off.
    const bool pressedWithoutOwnImage = (s & ControlStateHighlighted) && _type == ButtonType::Custom && _adjustsImage
        && !_images.contains(ControlStateHighlighted);
    _imageView->setDimmed(pressedWithoutOwnImage);
    // A disabled button without a picture of its own for that state shows its picture faded,
    // as its title is.
    const bool disabledWithoutOwnImage = (s & ControlStateDisabled) && !_images.contains(ControlStateDisabled);
    // System buttons fade their image to 0.25 while pressed, which takes priority over the 0.5
    // disabled fade.
    if (_type == ButtonType::System && (s & ControlStateHighlighted))
        _imageView->setAlpha(0.25);
    else
        _imageView->setAlpha(disabledWithoutOwnImage ? 0.5 : 1.0);
    setNeedsDisplay();
    setNeedsLayout();
    // Lays out at once so the frames match the new title and image before the next paint.
    layoutIfNeeded();
}

QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const Image image = currentImage();
    // Measured against a huge box, so the title's natural size is used.
    const QSizeF title = currentTitle().isEmpty() ? QSizeF(0, 0) : _titleLabel->sizeThatFits(QSizeF(1e6, 1e6));
    const QSizeF img = image.isNull() ? QSizeF(0, 0) : image.size();
    // Image and title sit side by side: widths add and the taller sets the height. A background
    // image can only enlarge this, and content insets are then added. Example: a 20x20 image, a
    // 60x18 title and insets of 5 all round give 90x30.
    QSizeF size(img.width() + title.width(), std::max(img.height(), title.height()));
    const Image bg = currentBackgroundImage();
    if (!bg.isNull())
        size = size.expandedTo(bg.size());
    return QSizeF(size.width() + _contentInsets.left + _contentInsets.right,
                  size.height() + _contentInsets.top + _contentInsets.bottom);
}

void Button::layoutSubviews()
{
    const QRectF content = insetRect(bounds(), _contentInsets);
    const Image image = currentImage();
    const QSizeF img = image.isNull() ? QSizeF(0, 0) : image.size();
    QSizeF title = currentTitle().isEmpty() ? QSizeF(0, 0) : _titleLabel->sizeThatFits(QSizeF(1e6, 1e6));
    // The title is clipped to the width the image leaves, never below zero; the label then
    // truncates in the middle.
    title.setWidth(std::min(title.width(), std::max(0.0, content.width() - img.width())));
    const double total = img.width() + title.width();
    // Example: with content 100 wide and a block 80 wide, centring gives x = content.x + 10.
    double x = content.x() + (content.width() - total) / 2;
    if (_alignment == ContentHorizontalAlignment::Left)
        x = content.x();
    else if (_alignment == ContentHorizontalAlignment::Right)
        x = content.right() - total;
    QRectF imageRect(x, content.center().y() - img.height() / 2, img.width(), img.height());
    // Image and title insets move each element (left minus right, top minus bottom) without
    // resizing it.
    imageRect.translate(_imageInsets.left - _imageInsets.right, _imageInsets.top - _imageInsets.bottom);
    QRectF titleRect(x + img.width(), content.center().y() - title.height() / 2, title.width(), title.height());
    titleRect.translate(_titleInsets.left - _titleInsets.right, _titleInsets.top - _titleInsets.bottom);
    _imageView->setFrame(imageRect);
    _titleLabel->setFrame(titleRect);
}

void Button::drawContent(QPainter& painter)
{
    const Image bg = currentBackgroundImage();
    if (bg.isNull())
        return;
    // Same dimming rule as for images, keyed on whether a highlighted background image exists.
    const bool dim = isHighlighted() && _type == ButtonType::Custom && _adjustsImage
        && !_backgrounds.contains(ControlStateHighlighted);
    bg.draw(painter, bounds(), 1.0, dim);
}

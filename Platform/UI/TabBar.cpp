/*
 * Builds one button per tab item, up to kMaximumButtons, and styles them from the items, the
 * selection and the tint. Items are held by QPointer and their changed signal runs refreshButtons,
 * so a new title or image shows at once. setItems deletes and recreates every button. Icons are
 * recoloured to a flat tint and scaled to 25 points on their longer side. A tap reaches onSelect
 * only for a different index; the bar's selection changes only through setSelectedIndex.
 */
#include "Platform/UI/TabBar.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TabBarItem.h"

namespace {

const Color kUnselected = Color::rgb(146, 146, 146);
const double kIcon = 25;

// Tab images are drawn as shapes in the tab's colour, kIcon points on their longer side.
Image tintedIcon(const Image& image, const Color& ink)
{
    if (image.isNull())
        return image;
    // Rendered at scale 4 and converted to premultiplied ARGB so the SourceIn fill below can use
    // its alpha.
    QImage out = image.toQImage(4.0).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return image;
    QPainter p(&out);
    // SourceIn keeps each pixel's alpha and replaces its colour with ink, turning the icon into a
    // silhouette.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), ink.toQColor());
    p.end();
    const double side = std::max(out.width(), out.height());
    // Scale is the longer side over 25: a 100 x 60 pixel result gets scale 4 and is drawn 25 x 15
    // points.
    return Image::fromQImage(out, side / kIcon, image.name());
}

}  // namespace

TabBar::TabBar(const QRectF& frame) : View(frame)
{
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
}

QList<TabBarItem*> TabBar::items() const
{
    QList<TabBarItem*> out;
    for (const auto& item : _items)
        if (item)
            out.append(item.data());
    return out;
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    // Old items are disconnected first, so an item dropped from the list no longer refreshes this
    // bar.
    for (const auto& item : std::as_const(_items))
        if (item)
            disconnect(item, nullptr, this, nullptr);
    _items.clear();
    for (TabBarItem* item : items) {
        _items.append(item);
        connect(item, &TabBarItem::changed, this, [this]() { refreshButtons(); });
    }
    // A selection past the buttons now shown is cleared: with two items, index 3 becomes -1; with
    // seven items only 0 to 4 survive.
    if (_selected >= std::min<int>(static_cast<int>(_items.size()), kMaximumButtons))
        _selected = -1;
    rebuild();
}

void TabBar::setSelectedIndex(int index)
{
    _selected = index;
    refreshButtons();
}

void TabBar::setTintColor(const Color& color)
{
    _tint = color;
    refreshButtons();
}

void TabBar::setBarTintColor(const Color& color)
{
    _barTint = color;
    setNeedsDisplay();
}

void TabBar::rebuild()
{
    // The buttons are deleted, so pointers taken from buttons() don't outlive setItems.
    for (Button* button : std::as_const(_buttons))
        delete button;
    _buttons.clear();
    const int n = std::min<int>(static_cast<int>(_items.size()), kMaximumButtons);
    for (int i = 0; i < n; ++i) {
        auto* button = new Button();
        button->setTag(i);
        button->setAdjustsImageWhenHighlighted(false);
        button->addAction(
            ControlEventTouchUpInside, [this, i](Control*) { tapped(i); }, this);
        addSubview(button);
        _buttons.append(button);
    }
    refreshButtons();
    setNeedsLayout();
}

void TabBar::refreshButtons()
{
    for (int i = 0; i < _buttons.size(); ++i) {
        Button* button = _buttons[i];
        // value() gives null both past the end and for an item that was deleted, leaving that
        // button without title or image.
        TabBarItem* item = _items.value(i);
        const bool selected = i == _selected;
        const Color ink = selected ? _tint : kUnselected;
        button->setSelected(selected);
        button->setTitle(item ? item->title() : QString());
        button->setTitleColor(ink);
        button->setTitleColor(ink, ControlStateSelected);
        const Image image = tintedIcon(
            item ? (selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image()) : Image(),
            ink);
        button->setImage(image);
        button->setImage(image, ControlStateSelected);
        // A title with no image gets 14 points; under an icon it gets 10.
        button->titleLabel()->setFont(image.isNull() ? Font::systemFontOfSize(14) : Font::systemFontOfSize(10));
    }
    setNeedsLayout();
}

void TabBar::tapped(int index)
{
    // A tap on the selected tab reports nothing.
    if (index == _selected)
        return;
    if (_onSelect)
        _onSelect(index);
}

void TabBar::layoutSubviews()
{
    const int n = static_cast<int>(_buttons.size());
    if (n == 0)
        return;
    const double w = width() / n;
    for (int i = 0; i < n; ++i) {
        Button* button = _buttons[i];
        button->setFrame(QRectF(i * w, 0, w, height()));
        if (button->currentImage().isNull()) {
            button->setTitleEdgeInsets(EdgeInsets());
            button->setImageEdgeInsets(EdgeInsets());
            continue;
        }
        // Image above the title, both centred.
        const QSizeF image = button->currentImage().size();
        const QSizeF title = button->titleLabel()->sizeThatFits(QSizeF(w, 20));
        // Each offset is half the other element's size plus a 2-point gap, stacking the image over
        // the title: with a 40 x 12 title and a 25 x 25 image, the image moves by 7 and 20, the
        // title by 13.5 and -12.5.
        button->setImageEdgeInsets(EdgeInsetsMake(-(title.height() + 2) / 2, title.width() / 2, 0, 0));
        button->setTitleEdgeInsets(EdgeInsetsMake((image.height() + 2) / 2, -image.width() / 2, 0, 0));
    }
}

void TabBar::drawContent(QPainter& painter)
{
    painter.fillRect(bounds(), _barTint.toQColor());
    // A half-point dark hairline along the top edge.
    painter.fillRect(QRectF(0, 0, width(), 0.5), QColor(0, 0, 0, 70));
}

/*
 * Builds a list row designed for 320 by 64 points. It holds an icon, main and secondary labels, a
 * full-height middle label as an alternative text layout, two small status images, an accessory
 * image and a bottom line. Autoresizing masks carry these frames to the row's real size: items on
 * the left stay vertically centred, and items on the right also stay pinned to the right edge.
 * hideLeftImgv changes the layout after construction, and prepareForReuse clears the content
 * before a row is reused.
 */
#include "Classes/Widget/CommCell.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {
// Flexible top and bottom margins keep a view at the same relative height as the row grows or
// shrinks.
constexpr unsigned kFollowMiddle = AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin;
constexpr unsigned kFollowRight = kFollowMiddle | AutoresizingFlexibleLeftMargin;
}  // namespace

CommCell::CommCell(TableViewCellStyle style, const QString& reuseIdentifier) : BaseCell(style, reuseIdentifier)
{
    // Laid out for a 320 x 64 row; the masks carry the layout to the row's real size.
    setFrame(QRectF(0, 0, 320, kDesignHeight));
    View* content = contentView();
    // The content view matches the cell's 320-point bounds, so w is 320 and the frames on the
    // right below are measured from it.
    content->setFrame(bounds());
    const double w = content->width();

    _baseCellIcon = new ImageView(QRectF(12, 14, 36, 36));
    _baseCellIcon->setContentMode(ContentMode::ScaleAspectFit);
    _baseCellIcon->setAutoresizingMask(kFollowMiddle);

    _baseCellMainLabel = new Label(QRectF(58, 11, 180, 24));
    _baseCellMainLabel->setFont(Font::systemFontOfSize(16));
    _baseCellMainLabel->setTextColor(Color::rgb(34, 34, 34));
    _baseCellMainLabel->setAutoresizingMask(kFollowMiddle | AutoresizingFlexibleWidth);

    _baseCellAssLabel = new Label(QRectF(58, 35, 180, 18));
    _baseCellAssLabel->setFont(Font::systemFontOfSize(12));
    _baseCellAssLabel->setTextColor(Color::rgb(136, 136, 136));
    _baseCellAssLabel->setAutoresizingMask(kFollowMiddle | AutoresizingFlexibleWidth);

    // Spans the area of the icon and both labels over the full row height.
    _middleLabel = new Label(QRectF(12, 0, 226, kDesignHeight));
    _middleLabel->setFont(Font::systemFontOfSize(16));
    _middleLabel->setTextColor(Color::rgb(34, 34, 34));
    _middleLabel->setAutoresizingMask(AutoresizingFlexibleHeight | AutoresizingFlexibleWidth);

    // With w = 320, the map starts at 242, bus data at 270 and the accessory at 300 (7 wide, so it
    // ends at 307).
    _map = new ImageView(QRectF(w - 78, 21, 22, 22));
    _map->setContentMode(ContentMode::ScaleAspectFit);
    _map->setAutoresizingMask(kFollowRight);
    _busData = new ImageView(QRectF(w - 50, 21, 22, 22));
    _busData->setContentMode(ContentMode::ScaleAspectFit);
    _busData->setAutoresizingMask(kFollowRight);
    _accessIconView = new ImageView(QRectF(w - 20, 25.5, 7, 13));
    _accessIconView->setContentMode(ContentMode::ScaleAspectFit);
    _accessIconView->setAutoresizingMask(kFollowRight);

    // A half-point line along the row's bottom from x = 12 to the right edge; its flexible top
    // margin keeps it at the bottom.
    _bottomline = new ImageView(QRectF(12, kDesignHeight - 0.5, w - 12, 0.5));
    _bottomline->setBackgroundColor(Color::rgb(221, 221, 221));
    _bottomline->setAutoresizingMask(AutoresizingFlexibleTopMargin | AutoresizingFlexibleWidth);

    for (View* v : {static_cast<View*>(_baseCellIcon), static_cast<View*>(_baseCellMainLabel),
                    static_cast<View*>(_baseCellAssLabel), static_cast<View*>(_middleLabel), static_cast<View*>(_map),
                    static_cast<View*>(_busData), static_cast<View*>(_accessIconView),
                    static_cast<View*>(_bottomline)})
        content->addSubview(v);
}

// The labels move to the icon's x (12), so the text starts where the hidden icon was.
void CommCell::hideLeftImgv()
{
    _baseCellIcon->setHidden(true);
    _baseCellMainLabel->setX(_baseCellIcon->x());
    _baseCellAssLabel->setX(_baseCellIcon->x());
    _busData->setImage(Image());
    _map->setImage(Image());
}

// This keeps a reused row from showing the previous row's texts and images, and it shows the
// bottom line again in case that row hid it.
void CommCell::prepareForReuse()
{
    BaseCell::prepareForReuse();
    for (Label* label : {_baseCellMainLabel, _baseCellAssLabel, _middleLabel})
        label->setText(QString());
    for (ImageView* image : {_map, _busData, _accessIconView})
        image->setImage(Image());
    _bottomline->setHidden(false);
}

/*
 * Builds a tile's subviews once in the constructor and refills them in setUI whenever the grid
 * reuses the tile. _poi holds the last CustomPoi shown.
 */
#include "Classes/Services/PoiCollectionViewCell.h"

#include "Classes/Widget/ViewLayoutParams.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/Image.h"

PoiCollectionViewCell::PoiCollectionViewCell(const QRectF& frame) : CollectionViewCell(frame)
{
    const double W = frame.width();
    const double H = frame.height();
    // The label sits at three quarters of the tile's height with full width. For a 144-point tile
    // that is y 108 and height 20.
    label = new Label(QRectF(0, 3 * H / 4, W, 20));
    label->setTextColor(Color::whiteColor());
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::systemFontOfSize(18));
    label->setBackgroundColor(Color::clearColor());
    // The 54-point icon starts at a fifth of the height, 28.8 on a 144-point tile, and is centred
    // horizontally.
    imageView = new ImageView(QRectF(0, H / 5, 54, 54));
    imageView->setContentMode(ContentMode::ScaleAspectFit);
    // The 40 x 22 edit button sits 5 points down and 5 from the right edge. It stays hidden until
    // setUI shows it.
    editBtn = new Button(QRectF(0, 5, 40, 22));
    editBtn->setHidden(true);
    editBtn->setTitle(AppResources::localizedString(QStringLiteral("edit")));
    editBtn->titleLabel()->setFont(Font::systemFontOfSize(12));
    editBtn->setBackgroundImage(Image::named(QStringLiteral("bg_main.png")));
    editBtn->addTarget(this, &PoiCollectionViewCell::onClick, ControlEventTouchUpInside);
    ViewLayoutParams::addSubview(contentView(), imageView, ViewLayoutParams::CenterHorizontal);
    ViewLayoutParams::addSubview(contentView(), label, ViewLayoutParams::CenterHorizontal);
    ViewLayoutParams::addSubview(contentView(), editBtn, ViewLayoutParams::AlignRight, 5);
}

void PoiCollectionViewCell::setUI(const CustomPoi& poi)
{
    _poi = poi;
    setBackgroundColor(Color::fromQColor(poi.getBackgroundColor()));
    label->setText(poi.name());
    imageView->setImage(Image::named(poi.getImage(true)));
    // Only tiles that are not of system type show the edit button.
    editBtn->setHidden(poi.isSystemType);
}

void PoiCollectionViewCell::onClick() {}

/*
 * Builds the favourite rows' subviews in their constructors at fixed positions on a 320-wide
 * layout; the cells set no texts or arrow pictures, which the lists fill in per row.
 */
#include "Classes/Bus/FavouriteCells.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {

// Every label gets its font size and colour and a clear background, and is added to parent before
// it is returned.
Label* label(View* parent, const QRectF& frame, double size, const Color& color)
{
    auto* l = new Label(frame);
    l->setFont(Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(Color::clearColor());
    parent->addSubview(l);
    return l;
}

ImageView* arrow(View* parent, double rowHeight)
{
    // The arrow is 7 by 13 at x 298 and centred vertically: a 53 row puts it at y 20, a 64 row at
    // 25.5; its picture is set by the list.
    auto* view = new ImageView(QRectF(320 - 22, (rowHeight - 13) / 2, 7, 13));
    parent->addSubview(view);
    return view;
}

}  // namespace

BaseCollectionCell::BaseCollectionCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    View* content = contentView();
    labelName = label(content, QRectF(15, 8, 200, 22), 17, Color::blackColor());
    labelTime = label(content, QRectF(15, 31, 200, 15), 11, Color::grayColor());
    labelExtend = label(content, QRectF(200, 16, 90, 20), 12, Color::grayColor());
    labelExtend->setTextAlignment(TextAlignment::Right);
    // The line sits at the top here; the station list moves it to the bottom of the row.
    separateLine = new View(QRectF(15, 0, 305, 0.5));
    separateLine->setBackgroundColor(Color::rgb(214, 214, 214));
    content->addSubview(separateLine);
    accessIconView = arrow(content, 53);
}

Sta2StaCollTableViewCell::Sta2StaCollTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    View* content = contentView();
    typeImgv = new ImageView(QRectF(15, 15, 16, 34));
    content->addSubview(typeImgv);
    fromSta = label(content, QRectF(40, 9, 150, 20), 16, Color::blackColor());
    toSta = label(content, QRectF(40, 35, 150, 20), 16, Color::blackColor());
    typeId_SwitchName = label(content, QRectF(190, 9, 100, 20), 13, Color::rgb(0, 192, 170));
    typeId_SwitchName->setTextAlignment(TextAlignment::Right);
    saveTime = label(content, QRectF(170, 37, 120, 15), 11, Color::grayColor());
    saveTime->setTextAlignment(TextAlignment::Right);
    accessIconView = arrow(content, 64);
}

LineCollTableViewCell::LineCollTableViewCell(const QRectF& frame) : BaseCell()
{
    // Only the frame is set; the declared labels stay null.
    setFrame(frame);
}

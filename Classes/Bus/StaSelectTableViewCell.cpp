/*
 * Draws one station row of the line screen. The constructor builds a fixed layout: a vertical
 * joint line with a ringed dot, the row number, a stretchable bubble behind the name, and two
 * icon-and-count slots at fixed x positions. showRow applies a prepared StationRow, resizing the
 * name and the joint line to fit. The highlight and selection overrides switch the bubble between
 * white and green.
 */
#include "Classes/Bus/StaSelectTableViewCell.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {

// The name starts at x 72, the left count at 180 and the right count at 246; each count's icon
// sits 18 points before its label.
constexpr double kNameX = 72;
constexpr double kLeftCountX = 180;
constexpr double kRightCountX = 246;

Image bubble(bool highlighted)
{
    // A left cap of 30 and a top cap of 24 keep the bubble's edges intact while its middle
    // stretches to fill the 254 by 48 frame.
    return Image::named(highlighted ? QStringLiteral("bg_stop_bubble_green.png")
                                    : QStringLiteral("bg_stop_bubble_white.png"))
        .stretchableImageWithLeftCapWidth(30, 24);
}

Label* smallLabel(const QRectF& frame, double size)
{
    auto* label = new Label(frame);
    label->setFont(Font::systemFontOfSize(size));
    label->setBackgroundColor(Color::clearColor());
    return label;
}

}  // namespace

StaSelectTableViewCell::StaSelectTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);

    imageLeftView = new View(QRectF(25, 0, 4, kRowHeight));
    imageLeftView->setBackgroundColor(Color::fromHex(QStringLiteral("#42b7ea")));
    contentView()->addSubview(imageLeftView);
    // The dot is 12 by 12 with radius 6, so it is round. Its centre is at (27, 25): on the joint
    // line, which spans x 25 to 29, and halfway down the 50-point row.
    auto* dot = new View(QRectF(21, 19, 12, 12));
    dot->setBackgroundColor(Color::whiteColor());
    dot->setBorderColor(Color::fromHex(QStringLiteral("#42b7ea")));
    dot->setBorderWidth(3);
    dot->setCornerRadius(6);
    contentView()->addSubview(dot);

    tableNo = smallLabel(QRectF(37, 0, 22, kRowHeight), 12);
    tableNo->setTextAlignment(TextAlignment::Center);
    tableNo->setTextColor(Color::lightGrayColor());
    tableNo->setHighlightedTextColor(Color::lightGrayColor());
    contentView()->addSubview(tableNo);

    backGroundImv = new ImageView(QRectF(58, 1, 254, kRowHeight - 2));
    contentView()->addSubview(backGroundImv);
    // The cell starts with the white bubble, so a new cell shows the unhighlighted look.
    showBubble(false);

    staName = smallLabel(QRectF(kNameX, 4, 170, kRowHeight - 8), 16);
    staName->setTextColor(Color::blackColor());
    contentView()->addSubview(staName);

    statusLeftImg = new ImageView(QRectF(kLeftCountX - 18, 17, 16, 16));
    statusLeftLabel = smallLabel(QRectF(kLeftCountX, 4, 62, kRowHeight - 8), 12);
    statusRightImg = new ImageView(QRectF(kRightCountX - 18, 17, 16, 16));
    statusRightLabel = smallLabel(QRectF(kRightCountX, 4, 62, kRowHeight - 8), 12);
    for (View* v : {static_cast<View*>(statusLeftImg), static_cast<View*>(statusLeftLabel),
                    static_cast<View*>(statusRightImg), static_cast<View*>(statusRightLabel)})
        contentView()->addSubview(v);
}

void StaSelectTableViewCell::showRow(const StaSelectRules::StationRow& row)
{
    using Joint = StaSelectRules::StationRow::Joint;
    staName->setText(row.name);
    // The name gives way to the counts that are shown.
    const double nameEnd = !row.leftText.isEmpty() ? kLeftCountX - 20
        : !row.rightText.isEmpty()                 ? kRightCountX - 20
                                                   : 304;
    staName->setFrame(QRectF(kNameX, 4, nameEnd - kNameX, kRowHeight - 8));
    tableNo->setText(row.number);
    statusLeftImg->setImage(row.leftImage.isEmpty() ? Image() : Image::named(row.leftImage));
    statusLeftLabel->setText(row.leftText);
    // A colour is set only when one is given; an empty colour leaves the label's previous colour.
    // In rows made by stationRow, an empty colour always comes with an empty text.
    if (!row.leftColor.isEmpty())
        statusLeftLabel->setTextColor(Color::fromHex(row.leftColor));
    statusRightImg->setImage(row.rightImage.isEmpty() ? Image() : Image::named(row.rightImage));
    statusRightLabel->setText(row.rightText);
    if (!row.rightColor.isEmpty())
        statusRightLabel->setTextColor(Color::fromHex(row.rightColor));
    // The joint line passes through the dot at y 25. Single hides it with height 0, First draws
    // only the lower half (25 to 50), Last only the upper half (0 to 25), and Middle the full row.
    // Consecutive rows therefore join into one line that stops at the end stations.
    switch (row.joint) {
    case Joint::Single: imageLeftView->setFrame(QRectF(25, 25, 4, 0)); break;
    case Joint::First: imageLeftView->setFrame(QRectF(25, 25, 4, 25)); break;
    case Joint::Last: imageLeftView->setFrame(QRectF(25, 0, 4, 25)); break;
    case Joint::Middle: imageLeftView->setFrame(QRectF(25, 0, 4, kRowHeight)); break;
    }
}

void StaSelectTableViewCell::showBubble(bool highlighted)
{
    backGroundImv->setImage(bubble(highlighted));
}

void StaSelectTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    BaseCell::setHighlighted(highlighted, animated);
    // Highlighting shows the green bubble and unhighlighting brings back the white one; selection
    // does the same below.
    showBubble(highlighted);
}

void StaSelectTableViewCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
    showBubble(selected);
}

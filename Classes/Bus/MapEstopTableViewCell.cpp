/*
 * A swipeable row for one line at a station, showing the name, the direction, the timetable, a box
 * with the next bus and a favourite star, all taken from the direction the line shows. The
 * constructor lays out the labels and sets the swipe colours and texts once. setContent refills
 * every field each time the row is reused, and setFrame insets the row on every side.
 */
#include "Classes/Bus/MapEstopTableViewCell.h"

#include "Classes/Bus/StationMapRules.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {
constexpr double kCellWidth = 306;  // 320 less the insets
}

MapEstopTableViewCell::MapEstopTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : SlideActCell(style, reuseIdentifier)
{
    View* content = contentView();
    content->setBackgroundColor(Color::whiteColor());
    _labelLineName = new Label(QRectF(5, 0, 200, 30));
    _labelLineName->setFont(Font::boldSystemFontOfSize(20));
    _labelDirect = new Label(QRectF(5, 30, 200, 15));
    _labelDirect->setFont(Font::systemFontOfSize(13));
    _labelFirstLastTime = new Label(QRectF(5, 45, 200, 20));
    _labelFirstLastTime->setFont(Font::systemFontOfSize(11));
    _labelFirstLastTime->setTextColor(Color::grayColor());
    // The 100-wide next-bus box is flush with the right edge of the 306-wide content.
    _labelLasted = new Label(QRectF(kCellWidth - 100, 0, 100, 40));
    _labelLasted->setTextColor(Color::whiteColor());
    _labelLasted->setTextAlignment(TextAlignment::Center);
    // The 17-point star sits in the bottom-right corner, below the box.
    _imageViewCollection = new ImageView(QRectF(kCellWidth - 17, 45, 17, 17));
    _imageViewCollection->setImage(Image::named(QStringLiteral("icon_bus_collection_p")));
    // The row reads as one sentence, the line with its direction and next bus first (set with the
    // content); the count's box and the star are pictures.
    _labelDirect->setAccessibilityElementsHidden(true);
    _labelLasted->setAccessibilityElementsHidden(true);
    _imageViewCollection->setAccessibilityLabel(QStringLiteral("已收藏"));
    for (View* v :
         {static_cast<View*>(_labelLineName), static_cast<View*>(_labelDirect), static_cast<View*>(_labelFirstLastTime),
          static_cast<View*>(_labelLasted), static_cast<View*>(_imageViewCollection)})
        content->addSubview(v);

    const Color flip = Color::fromHex(QStringLiteral("#00d3bc"));
    const Color keep = Color::fromHex(QStringLiteral("#ff715d"));
    // Right swipes use the teal colour and the direction-switch texts, and left swipes the red
    // colour and the favourite texts, the same for short and long swipes.
    colorSet.shortRightSwipeColor = flip;
    colorSet.longRightSwipeColor = flip;
    colorSet.shortLeftSwipeColor = keep;
    colorSet.longLeftSwipeColor = keep;
    textSet.shortRightSwipeText = QStringLiteral("释放切换方向");
    textSet.longRightSwipeText = QStringLiteral("释放切换方向");
    textSet.shortLeftSwipeText = QStringLiteral("释放收藏");
    textSet.longLeftSwipeText = QStringLiteral("释放收藏");
    defaultLeftText = QStringLiteral("滑动切换方向");
    defaultRightText = QStringLiteral("滑动收藏");
}

void MapEstopTableViewCell::setFrame(const QRectF& frame)
{
    // Insets every frame by 7 left and right and 2 top and bottom; a 320×70 frame becomes 306×66,
    // which matches kCellWidth.
    SlideActCell::setFrame(frame.adjusted(7, 2, -7, -2));
}

void MapEstopTableViewCell::setContent(const LineInSta& line)
{
    _labelLineName->setText(line.name);
    const Dire* shown = line.getShowDire();
    _imageViewCollection->setHidden(!shown || !shown->isFav);
    // With no shown direction, every field but the name is cleared and the star is hidden, so a
    // reused row keeps nothing stale.
    if (!shown) {
        _labelDirect->setText(QString());
        _labelFirstLastTime->setText(QString());
        _labelLasted->setText(QString());
        _labelLineName->setAccessibilityLabel(line.name);
        return;
    }
    _labelDirect->setText(
        QStringLiteral("%1 %2").arg(AppResources::localizedString(QStringLiteral("BusDriveTo")), shown->to));
    _labelFirstLastTime->setText(
        QStringLiteral("%1：%2--%3")
            .arg(AppResources::localizedString(QStringLiteral("Schedule")), shown->firstTime, shown->lastTime));
    // StationMapRules picks the box's colour, font weight, size and text from the latest-bus
    // value.
    const StationMapRules::LatestLabel look = StationMapRules::latestLabel(shown->latest);
    _labelLasted->setBackgroundColor(look.background);
    _labelLasted->setFont(look.bold ? Font::boldSystemFontOfSize(look.fontSize)
                                    : Font::systemFontOfSize(look.fontSize));
    // When the rule gives the last character its own size, only that one character is restyled;
    // the empty check keeps the range from starting at -1.
    if (look.lastCharacterSize > 0 && !look.text.isEmpty()) {
        AttributedString text(look.text);
        text.addFont(Font::systemFontOfSize(look.lastCharacterSize), text.length() - 1, 1);
        _labelLasted->setAttributedText(text);
    } else {
        _labelLasted->setText(look.text);
    }
    // The spoken label joins the name, the direction text and the words for the next bus, in place
    // of the hidden direction and box labels.
    _labelLineName->setAccessibilityLabel(
        QStringLiteral("%1 %2，%3").arg(line.name, _labelDirect->text(), StationMapRules::latestWords(shown->latest)));
}

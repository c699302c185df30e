/*
 * Draws one row of a route plan. Each public setter fills a Parts record and hands it to show,
 * which resets every subview, so a reused cell keeps nothing from its previous row. setLineInfo
 * and setTransferStationInfo then adjust the label after show. The geometry is fixed once in the
 * constructor, from a 300-point width and the 44-point row height.
 */
#include "Classes/Bus/Sta2StaDetailCell.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {

constexpr double kColumnX = 37;
constexpr double kContentX = 62;

}  // namespace

Sta2StaDetailCell::Sta2StaDetailCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    // The layout is built for 300 points, the width left after setFrame's 10-point insets on a
    // 320-point row.
    _cellW = 300;
    setBackgroundColor(Color::whiteColor());
    contentView()->setBackgroundColor(Color::whiteColor());

    // Centred vertically: (44 − 17) / 2 = 13.5.
    imageViewLeft = new ImageView(QRectF(10, (_cellH - 17) / 2, 17, 17));
    imageViewLeft->setContentMode(ContentMode::ScaleAspectFit);
    contentView()->addSubview(imageViewLeft);

    // The 4-point segments are centred under the 15-point middle icon: 37 + 5.5 + 2 = 44.5 = 37 +
    // 7.5. The top segment covers the upper 22 points and the bottom segment the lower 22.
    imageViewTop = new ImageView(QRectF(kColumnX + 5.5, 0, 4, _cellH / 2));
    imageViewBottom = new ImageView(QRectF(kColumnX + 5.5, _cellH / 2, 4, _cellH / 2));
    imageViewMiddle = new ImageView(QRectF(kColumnX, (_cellH - 15) / 2, 15, 15));
    imageViewMiddle->setContentMode(ContentMode::ScaleAspectFit);
    for (ImageView* v : {imageViewTop, imageViewBottom, imageViewMiddle})
        contentView()->addSubview(v);

    // 300 − 62 − 10 = 228 points: the text gets three quarters (171) and the status gets the rest
    // (57).
    const double contentWidth = _cellW - kContentX - 10;
    labelLineName = new Label(QRectF(kContentX, 0, contentWidth * 3 / 4, _cellH));
    labelLineName->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(labelLineName);
    labelStatus = new Label(QRectF(kContentX + contentWidth * 3 / 4, 0, contentWidth / 4, _cellH));
    labelStatus->setBackgroundColor(Color::clearColor());
    labelStatus->setTextAlignment(TextAlignment::Right);
    labelStatus->setFont(Font::systemFontOfSize(12));
    labelStatus->setTextColor(Color::rgb(0, 193, 171));
    contentView()->addSubview(labelStatus);

    bottomLine = new View(QRectF(kContentX, _cellH - 1, contentWidth, 1));
    bottomLine->setBackgroundColor(Color::rgb(208, 208, 208));
    contentView()->addSubview(bottomLine);
}

void Sta2StaDetailCell::setFrame(const QRectF& frame)
{
    // A 320-point frame becomes a 300-point cell at x 10, which matches _cellW.
    BaseCell::setFrame(QRectF(frame.x() + 10, frame.y(), frame.width() - 20, frame.height()));
}

void Sta2StaDetailCell::showSegment(ImageView* view, Segment segment)
{
    // None hides the view; Solid is a grey fill with no image; Dotted is an image over a clear
    // fill. Both the image and the colour are set every time, so a reused view drops its previous
    // style.
    view->setHidden(segment == Segment::None);
    view->setImage(segment == Segment::Dotted ? Image::named(QStringLiteral("bg_dot")) : Image());
    view->setBackgroundColor(segment == Segment::Solid ? Color::fromHex(QStringLiteral("#c2c7c6"))
                                                       : Color::clearColor());
}

void Sta2StaDetailCell::show(const Parts& parts)
{
    labelLineName->setText(parts.text);
    if (parts.walking) {
        labelLineName->setFont(Font::systemFontOfSize(13));
        labelLineName->setTextColor(Color::grayColor());
    } else {
        labelLineName->setFont(Font::systemFontOfSize(17));
        labelLineName->setTextColor(Color::blackColor());
    }
    // An empty name clears the picture, so a reused cell shows no stale icon.
    imageViewLeft->setImage(parts.left.isEmpty() ? Image() : Image::named(parts.left));
    imageViewMiddle->setImage(parts.middle.isEmpty() ? Image() : Image::named(parts.middle));
    upper = parts.upper;
    lower = parts.lower;
    showSegment(imageViewTop, parts.upper);
    showSegment(imageViewBottom, parts.lower);
    labelStatus->setText(parts.status);
    bottomLine->setHidden(!parts.bottomLine);
    // Only line rows and walk rows highlight when tapped.
    setSelectionStyle(parts.tappable ? TableViewCellSelectionStyle::Gray : TableViewCellSelectionStyle::None);
    setAccessibilityLabel(parts.words.isEmpty() ? parts.text : parts.words);
}

void Sta2StaDetailCell::showStation(const QString& name, const QString& role, const QString& middle, Segment up,
                                    Segment down, bool line)
{
    Parts parts;
    parts.text = name;
    // A screen reader hears the name followed by the role, for example "<name>，上车".
    parts.words = QStringLiteral("%1，%2").arg(name, role);
    parts.middle = middle;
    parts.upper = up;
    parts.lower = down;
    parts.bottomLine = line;
    show(parts);
}

void Sta2StaDetailCell::showWalk(const QString& walking, bool line)
{
    Parts parts;
    parts.text = walking;
    parts.walking = true;
    parts.left = QStringLiteral("icon_transfer_man.png");
    parts.upper = Segment::Dotted;
    parts.lower = Segment::Dotted;
    parts.bottomLine = line;
    parts.tappable = true;
    show(parts);
}

void Sta2StaDetailCell::setGetUpStationInfo(const QString& stationName)
{
    showStation(stationName, QStringLiteral("上车"), QStringLiteral("icon_map_go_p.png"), Segment::None, Segment::Solid,
                true);
}

void Sta2StaDetailCell::setLineInfo(const QString& lineName, const QString& terminus, int interval, int row)
{
    Parts parts;
    parts.text = lineName;
    // Only the first row of a line section gets the bus icon and the circle. Later rows show just
    // their text, as alternatives to the first.
    if (row == 0) {
        parts.left = QStringLiteral("icon_transfer_bus.png");
        parts.middle = QStringLiteral("icon_transfer_circle.png");
    }
    parts.upper = Segment::Solid;
    parts.lower = Segment::Solid;
    parts.status = QStringLiteral("途经%1站").arg(interval);
    parts.tappable = true;
    // The lines after the first, without the bus beside them, are the first one's alternatives.
    parts.words = QStringLiteral("%1%2%3，%4")
                      .arg(row > 0 ? QStringLiteral("或 ") : QString(), lineName,
                           terminus.isEmpty() ? QString() : QStringLiteral(" 开往%1").arg(terminus), parts.status);
    show(parts);
    // Without a terminus, the label keeps the plain 17-point name set by show.
    if (terminus.isEmpty())
        return;
    const QString tail = QStringLiteral(" 开往%1").arg(terminus);
    // This replaces the plain text: the name's characters are set in 18, and the " 开往…" tail after
    // them is set in 12.
    AttributedString text(lineName + tail);
    text.addFont(Font::systemFontOfSize(18), 0, int(lineName.size()));
    text.addFont(Font::systemFontOfSize(12), int(lineName.size()), int(tail.size()));
    labelLineName->setAttributedText(text);
}

void Sta2StaDetailCell::setTransferStationInfo(const QString& stationName)
{
    showStation(stationName, QStringLiteral("换乘"), QStringLiteral("icon_transfer_bluecircle.png"), Segment::Solid,
                Segment::Solid, true);
    // Set after show, because show resets the colour to black.
    labelLineName->setTextColor(Color::rgb(0, 132, 236));
}

void Sta2StaDetailCell::setGetDownStationInfo(const QString& stationName)
{
    showStation(stationName, QStringLiteral("下车"), QStringLiteral("icon_map_come_p.png"), Segment::Solid,
                Segment::None, false);
}

void Sta2StaDetailCell::setWalk2StationInfo(const QString& stationName)
{
    showStation(stationName, QStringLiteral("上车"), QStringLiteral("icon_transfer_circle.png"), Segment::Dotted,
                Segment::Solid, true);
}

void Sta2StaDetailCell::setStation2WalkInfo(const QString& stationName)
{
    showStation(stationName, QStringLiteral("下车"), QStringLiteral("icon_map_come_p.png"), Segment::Solid,
                Segment::Dotted, true);
}

// A StartWalk section has two rows: the start's name, then the walk down to the station.
void Sta2StaDetailCell::setPoi2StationWalkInfo(const QString& startName, const QString& walking, int row)
{
    if (row == 0)
        showStation(startName, QStringLiteral("起点"), QStringLiteral("icon_map_go_p.png"), Segment::None,
                    Segment::Dotted, true);
    else
        showWalk(walking, true);
}

// An EndWalk section has two rows: the walk from the station, then the end's name.
void Sta2StaDetailCell::setStation2PoiWalkInfo(const QString& walking, const QString& endName, int row)
{
    if (row == 0)
        showWalk(walking, false);
    else
        showStation(endName, QStringLiteral("终点"), QStringLiteral("icon_transfer_circle.png"), Segment::Dotted,
                    Segment::None, false);
}

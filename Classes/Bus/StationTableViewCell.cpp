/*
 * Builds a station row's three labels and places them again on every layout. The line name fills
 * the left, and the first and last times share a fixed 110-point column on the right, with the
 * upper half for one time and the lower half for the other.
 */
#include "Classes/Bus/StationTableViewCell.h"

#include "Platform/UI/Label.h"

namespace {

constexpr double kMargin = 10;
constexpr double kTimeWidth = 110;

// Makes a label with the system font at `size` on a clear background, so the cell's own background
// shows through.
Label* cellLabel(double size, const Color& color, TextAlignment alignment)
{
    auto* label = new Label();
    label->setFont(Font::systemFontOfSize(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(Color::clearColor());
    return label;
}

}  // namespace

StationTableViewCell::StationTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    _lineName = cellLabel(18, Color::blackColor(), TextAlignment::Left);
    _fromTime = cellLabel(12, Color::grayColor(), TextAlignment::Right);
    _toTime = cellLabel(12, Color::grayColor(), TextAlignment::Right);
    for (Label* label : {_lineName, _fromTime, _toTime})
        addSubview(label);
}

void StationTableViewCell::layoutSubviews()
{
    BaseCell::layoutSubviews();
    const double w = width();
    const double h = height();
    // The times keep their width; a long line name is truncated before it reaches them.
    const double timeX = std::max(kMargin, w - kMargin - kTimeWidth);
    // The name runs from the left margin to one margin short of the times. For example, with w =
    // 320, timeX = 200 and the name is 180 wide. With w = 100, timeX is clamped to 10 and the name
    // width to 0, so the name vanishes instead of taking a negative width.
    _lineName->setFrame(QRectF(kMargin, 0, std::max(0.0, timeX - 2 * kMargin), h));
    _fromTime->setFrame(QRectF(timeX, 0, kTimeWidth, h / 2));
    _toTime->setFrame(QRectF(timeX, h / 2, kTimeWidth, h / 2));
}

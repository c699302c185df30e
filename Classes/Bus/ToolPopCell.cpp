/*
 * Builds a popover row with an 18-point icon and a 58-point white label inside a 36-point height,
 * on a clear background so the popover's bubble shows through. `drawContent` rules the row off at
 * its bottom unless `setLastRow(true)` was called.
 */
#include "Classes/Bus/ToolPopCell.h"

#include <QPainter>
#include <algorithm>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

ToolPopCell::ToolPopCell() : TableViewCell(TableViewCellStyle::Default, QStringLiteral("ToolPopCell"))
{
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    // The icon's top of 9 plus its height of 18 leaves 9 below it, which centres it in the label's
    // 36-point height.
    imgView = new ImageView(QRectF(12, 9, 18, 18));
    label = new Label(QRectF(38, 0, 58, 36));
    label->setFont(Font::systemFontOfSize(15));
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(imgView);
    contentView()->addSubview(label);
}

// A reused cell can move from the last row to another row, so the rule must be redrawn whenever
// this flag changes.
void ToolPopCell::setLastRow(bool last)
{
    _lastRow = last;
    setNeedsDisplay();
}

void ToolPopCell::drawContent(QPainter& painter)
{
    TableViewCell::drawContent(painter);
    // A hairline at the table's usual inset.
    if (!_lastRow)
        painter.fillRect(QRectF(15, height() - 0.5, std::max(0.0, width() - 15), 0.5), QColor(90, 90, 90));
}

/*
 * Builds an off-station test row from clear-backed labels in fixed frames and fills them from a
 * single test record. Both the text and the colour of the verdict label come from the record's
 * isCorrect flag.
 */
#include "Classes/Services/_TestOffCell.h"

#include "Platform/UI/Label.h"

_TestOffCell::_TestOffCell(TableViewCellStyle style, const QString& reuseIdentifier) : BaseCell(style, reuseIdentifier)
{
    // Each label is added to contentView, so it belongs to the cell's view tree.
    auto make = [this](const QRectF& frame, double size, bool bold) {
        auto* label = new Label(frame);
        label->setFont(bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size));
        label->setBackgroundColor(Color::clearColor());
        contentView()->addSubview(label);
        return label;
    };
    lineName = make(QRectF(10, 6, 150, 20), 15, true);
    cityName = make(QRectF(160, 6, 90, 20), 13, false);
    isCorrect = make(QRectF(250, 6, 60, 20), 15, true);
    isCorrect->setTextAlignment(TextAlignment::Right);
    // The lines sit at y = 6, 30, 50, 68 and 86; the last one ends at 104, inside the 110-point
    // row.
    offStationName = make(QRectF(10, 30, 300, 18), 13, false);
    offStationPos = make(QRectF(10, 50, 300, 18), 12, false);
    locatePos = make(QRectF(10, 68, 300, 18), 12, false);
    posDis = make(QRectF(10, 86, 300, 18), 12, false);
    // .data() turns each QPointer into a raw Label* for the initializer list.
    for (Label* grey : {offStationPos.data(), locatePos.data(), posDis.data()})
        grey->setTextColor(Color::grayColor());
}

QString _TestOffCell::verdictText(bool correct)
{
    return correct ? QStringLiteral("准确") : QStringLiteral("坑爹");
}

void _TestOffCell::setRecord(const _OffStationTestModel& r)
{
    lineName->setText(r.lineName);
    cityName->setText(r.cityName);
    offStationName->setText(r.offStationName);
    offStationPos->setText(r.offStationPos);
    locatePos->setText(r.locatePos);
    posDis->setText(r.posDis);
    isCorrect->setText(verdictText(r.isCorrect));
    // The colour marks a right or wrong verdict as well as the text does.
    isCorrect->setTextColor(r.isCorrect ? Color::rgb(46, 160, 67) : Color::rgb(220, 60, 50));
}

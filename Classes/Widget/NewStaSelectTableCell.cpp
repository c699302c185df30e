/*
 * Builds a row for a station's line: a white card pushed behind everything else, plus labels for
 * the line name and its first and last times. Every frame the table assigns is shrunk, so the
 * cards sit apart with gaps between them.
 */
#include "Classes/Widget/NewStaSelectTableCell.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

NewStaSelectTableCell::NewStaSelectTableCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    auto* card = new ImageView(QRectF(0, 2, 306, 66));
    card->setBackgroundColor(Color::whiteColor());
    addSubview(card);
    // Sent to the back so the labels and any earlier subviews from BaseCell draw over the card.
    sendSubviewToBack(card);

    _lineName = new Label(QRectF(20, 10, 250, 22));
    _lineName->setFont(Font::systemFontOfSize(18));
    _lineName->setBackgroundColor(Color::clearColor());
    addSubview(_lineName);

    _fstAndLastTime = new Label(QRectF(20, 40, 300, 22));
    _fstAndLastTime->setFont(Font::systemFontOfSize(10));
    _fstAndLastTime->setTextColor(Color::grayColor());
    _fstAndLastTime->setBackgroundColor(Color::clearColor());
    addSubview(_fstAndLastTime);
}

QRectF NewStaSelectTableCell::insetFrame(const QRectF& frame)
{
    // Example: a 320 x 70 row at (0, 0) becomes (7, 2, 306, 66), matching the card's 306 x 66
    // size.
    return QRectF(frame.x() + 7, frame.y() + 2, frame.width() - 14, frame.height() - 4);
}

void NewStaSelectTableCell::setFrame(const QRectF& frame)
{
    BaseCell::setFrame(insetFrame(frame));
}

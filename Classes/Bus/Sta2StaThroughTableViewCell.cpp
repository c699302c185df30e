/*
 * Builds the card for a direct journey: a rounded number tag on the left and one label for the
 * lines, which fills the rest of the 44-point row. setFrame insets the card by 10 points on each
 * side, the same way the transfer card does.
 */
#include "Classes/Bus/Sta2StaThroughTableViewCell.h"

#include "Platform/UI/Label.h"

Sta2StaThroughTableViewCell::Sta2StaThroughTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    setBackgroundColor(Color::rgb(241, 241, 241));

    // The tag keeps 7 points clear above and below it; with kRowHeight 44 its height is 44 - 14 =
    // 30.
    solutionId = new Label(QRectF(10, 7, 44, kRowHeight - 14));
    solutionId->setFont(Font::systemFontOfSize(13));
    solutionId->setTextColor(Color::whiteColor());
    solutionId->setBackgroundColor(Color::fromHex(QStringLiteral("#42b7ea")));
    solutionId->setCornerRadius(3);
    solutionId->setTextAlignment(TextAlignment::Center);
    contentView()->addSubview(solutionId);

    solutionLine = new Label(QRectF(64, 0, 226, kRowHeight));
    solutionLine->setFont(Font::systemFontOfSize(16));
    solutionLine->setTextColor(Color::blackColor());
    solutionLine->setBackgroundColor(Color::clearColor());
    contentView()->addSubview(solutionLine);
}

void Sta2StaThroughTableViewCell::setFrame(const QRectF& frame)
{
    BaseCell::setFrame(QRectF(frame.x() + 10, frame.y(), frame.width() - 20, frame.height()));
}

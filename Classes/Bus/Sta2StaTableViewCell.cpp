/*
 * Builds the card for a journey with one transfer. The constructor lays out a round number badge
 * and three text labels at fixed positions inside the 80-point row, and they all start empty; the
 * list's data source fills solutionId, fromLineName, switchStation and toLineName. setFrame
 * narrows whatever frame the list gives so each card sits inset from both edges.
 */
#include "Classes/Bus/Sta2StaTableViewCell.h"

#include "Platform/UI/Label.h"

namespace {

Label* cardLabel(const QRectF& frame, double size, const Color& color)
{
    auto* label = new Label(frame);
    label->setFont(Font::systemFontOfSize(size));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clearColor());
    return label;
}

}  // namespace

Sta2StaTableViewCell::Sta2StaTableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : BaseCell(style, reuseIdentifier)
{
    setBackgroundColor(Color::rgb(241, 241, 241));

    // The badge is 24 by 24 with corner radius 12, half its side, so it draws as a circle; y 28
    // centres it in the 80-point row, since (80 - 24) / 2 = 28.
    solutionId = cardLabel(QRectF(10, 28, 24, 24), 13, Color::whiteColor());
    solutionId->setBackgroundColor(Color::fromHex(QStringLiteral("#42b7ea")));
    solutionId->setCornerRadius(12);
    solutionId->setTextAlignment(TextAlignment::Center);
    contentView()->addSubview(solutionId);

    fromLineName = cardLabel(QRectF(44, 4, 246, 24), 16, Color::blackColor());
    contentView()->addSubview(fromLineName);
    auto* via = cardLabel(QRectF(44, 28, 30, 24), 12, Color::grayColor());
    via->setText(QStringLiteral("换乘"));
    contentView()->addSubview(via);
    switchStation = cardLabel(QRectF(74, 28, 216, 24), 13, Color::rgb(0, 132, 236));
    contentView()->addSubview(switchStation);
    toLineName = cardLabel(QRectF(44, 52, 246, 24), 16, Color::blackColor());
    contentView()->addSubview(toLineName);
}

void Sta2StaTableViewCell::setFrame(const QRectF& frame)
{
    // x moves right by 10 and the width shrinks by 20: a frame 320 wide at x 0 becomes 300 wide at
    // x 10, leaving 10 points on each side.
    BaseCell::setFrame(QRectF(frame.x() + 10, frame.y(), frame.width() - 20, frame.height()));
}

/*
 * Lays out a row with a clear two-line label left of an optional disclosure button that the cell
 * takes over. The setter deletes the old button, adds the new one and asks for layout, and
 * layoutSubviews then places both.
 */
#include "Classes/Widget/CustomCell.h"

#include <cmath>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

CustomCell::CustomCell(TableViewCellStyle style, const QString& reuseIdentifier) : TableViewCell(style, reuseIdentifier)
{
    textLabel()->setBackgroundColor(Color::clearColor());
    _myLabel = new Label();
    _myLabel->setBackgroundColor(Color::clearColor());
    _myLabel->setNumberOfLines(2);
    contentView()->addSubview(_myLabel);
}

void CustomCell::setDisclosureButton(Button* button)
{
    if (_disclosureButton)
        delete _disclosureButton;
    _disclosureButton = button;
    if (button)
        contentView()->addSubview(button);
    setNeedsLayout();
}

void CustomCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Without a button the label takes the row less the margins, as if the button had no size.
    const QSizeF buttonSize = _disclosureButton ? _disclosureButton->size() : QSizeF();
    // Take a 320-point content view and a 30 x 29 button in a 44-point row: buttonX is 285, the
    // button's y is floor(7.5) = 7, and the label is 279 wide.
    const double buttonX = contentView()->width() - 5 - kRightDrawerInset - buttonSize.width();
    if (_disclosureButton)
        _disclosureButton->setOrigin(QPointF(buttonX, std::floor((height() - buttonSize.height()) / 2)));
    _myLabel->setFrame(QRectF(3, 3, buttonX - 6, height() - 6));
}

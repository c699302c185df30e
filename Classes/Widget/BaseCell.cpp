/*
 * On each setSelected call, hands the state to the base class, then installs a new view the size
 * of the bounds filled with the selected grey.
 */
#include "Classes/Widget/BaseCell.h"

BaseCell::BaseCell(TableViewCellStyle style, const QString& reuseIdentifier) : TableViewCell(style, reuseIdentifier) {}

void BaseCell::setSelected(bool selected, bool animated)
{
    TableViewCell::setSelected(selected, animated);
    auto* background = new View(bounds());
    background->setBackgroundColor(selectedBackgroundColor());
    setSelectedBackgroundView(background);
}

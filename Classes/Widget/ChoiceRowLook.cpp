/*
 * Sets the check mark and text colour of choice rows. A null cell is ignored.
 */
#include "Classes/Widget/ChoiceRowLook.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

namespace ChoiceRowLook {

void apply(TableViewCell* cell, bool chosen)
{
    if (!cell)
        return;
    cell->setAccessoryType(chosen ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    cell->textLabel()->setTextColor(chosen ? Color::blueColor() : Color::blackColor());
}

void move(TableViewCell* previous, TableViewCell* tapped)
{
    if (tapped && tapped->accessoryType() == TableViewCellAccessoryType::None)
        apply(tapped, true);
    // Tapping the row that is already chosen leaves it marked, because previous equals tapped and
    // is skipped.
    if (previous && previous != tapped && previous->accessoryType() != TableViewCellAccessoryType::None)
        apply(previous, false);
}

}  // namespace ChoiceRowLook

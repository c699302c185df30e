#pragma once

class TableViewCell;

// The look of a row in the choice dialogs: the chosen one blue with a check mark, the others
// black without.
namespace ChoiceRowLook {

void apply(TableViewCell* cell, bool chosen);
// Moves the mark from the previously chosen cell (may be gone from sight) to the tapped one.
void move(TableViewCell* previous, TableViewCell* tapped);

}  // namespace ChoiceRowLook

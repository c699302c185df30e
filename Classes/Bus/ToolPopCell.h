#pragma once

#include "Platform/UI/TableViewCell.h"

class ImageView;
class Label;

// A row of the tool popover: the entry's icon and name on the dark bubble.
class ToolPopCell : public TableViewCell {
    Q_OBJECT
public:
    ToolPopCell();

    ImageView* imgView = nullptr;
    Label* label = nullptr;
};

#pragma once

#include "Platform/UI/TableViewCell.h"

class ImageView;
class Label;

// A row of the tool popover: the entry's icon and name on the dark bubble, ruled off from the
// row below it; the last row has no rule under it.
class ToolPopCell : public TableViewCell {
    Q_OBJECT
public:
    ToolPopCell();

    void setLastRow(bool last);

    ImageView* imgView = nullptr;
    Label* label = nullptr;

protected:
    void drawContent(QPainter& painter) override;

private:
    bool _lastRow = false;
};

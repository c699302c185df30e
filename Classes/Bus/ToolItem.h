#pragma once

#include <QString>

// One entry of the tool popover.
class ToolItem {
public:
    enum ToolActionType : unsigned { Collect = 0, Copy = 1, Error = 2, Share = 3, Setting = 4 };

    QString itemName;
    QString itemImg;
    unsigned toolActionType = Collect;
};

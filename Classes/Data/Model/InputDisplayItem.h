#pragma once

#include <QList>
#include <QString>

// One row of the line and station search lists.
class InputDisplayItem {
public:
    // Nearest first; an item without a distance (0) after every item with one. -1, 0 or 1.
    int compareWithDistance(const InputDisplayItem& other) const;
    // By the number the name starts with, ascending; names without one (0) last. -1, 0 or 1.
    int compare(const InputDisplayItem& other) const;

    // Sorts by compareWithDistance; items that compare equal keep their order.
    static void sortWithDistance(QList<InputDisplayItem>& items);

    // 0 a history row (the only kind the rider may delete), 1 a nearby station, 2 a match.
    unsigned inputItemType = 0;
    QString itemName;
    QString lineName;
    QString itemId;
    double distance = 0.0;
};

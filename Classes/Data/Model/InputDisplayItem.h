#pragma once

#include <QList>
#include <QString>

// One row of the line and station search lists.
class InputDisplayItem {
public:
    // -1 (this first) when the other has no distance (0) or is farther; otherwise 1, also for
    // equal distances. Never 0, so it is no order to sort with: sortWithDistance is.
    int compareWithDistance(const InputDisplayItem& other) const;
    // With a and b the numbers the two names start with: -1 when b is 0; 1 when a >= b;
    // otherwise -1. Never 0.
    int compare(const InputDisplayItem& other) const;

    // Nearest first, items without a distance (0) after every item with one; items at the
    // same distance keep their order.
    static bool isOrderedBeforeByDistance(const InputDisplayItem& a, const InputDisplayItem& b);
    static void sortWithDistance(QList<InputDisplayItem>& items);

    // 0 a history row (the only kind the rider may delete), 1 a nearby station, 2 a match.
    unsigned inputItemType = 0;
    QString itemName;
    QString lineName;
    QString itemId;
    double distance = 0.0;
};

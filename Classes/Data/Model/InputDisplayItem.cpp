/*
 * Holds the ordering rules for search-list rows. leadingNumber turns the start of a name into a
 * number, compare orders two rows by those numbers, and isOrderedBeforeByDistance with
 * sortWithDistance puts the nearest rows first. A distance of 0 counts as no distance throughout.
 */
#include "Classes/Data/Model/InputDisplayItem.h"

#include <algorithm>
#include <limits>

namespace {

// The number a text starts with, after leading blanks and an optional sign ("12路" gives 12).
qint64 leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // The clamp stops the loop once the value passes the int range, so "-3000000000" gives the
        // int minimum and longer digit runs cannot overflow qint64. A text with no digits, or an
        // empty one, gives 0.
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return negative ? -value : value;
}

}  // namespace

int InputDisplayItem::compareWithDistance(const InputDisplayItem& other) const
{
    return other.distance == 0.0 || other.distance - distance > 0.0 ? -1 : 1;
}

int InputDisplayItem::compare(const InputDisplayItem& other) const
{
    const qint64 a = leadingNumber(itemName);
    const qint64 b = leadingNumber(other.itemName);
    // A name without a leading number ("Metro") also gives 0, so any such other row puts this row
    // first.
    if (b == 0)
        return -1;
    return a >= b ? 1 : -1;
}

bool InputDisplayItem::isOrderedBeforeByDistance(const InputDisplayItem& a, const InputDisplayItem& b)
{
    // Rows without a distance are never placed ahead, so stable_sort leaves them in input order at
    // the end; distances 0, 2.5 and 1.0 become 1.0, 2.5, 0.
    if (a.distance == 0.0)
        return false;
    return b.distance == 0.0 || a.distance < b.distance;
}

void InputDisplayItem::sortWithDistance(QList<InputDisplayItem>& items)
{
    // The predicate is a strict weak order (unlike compareWithDistance), which stable_sort
    // requires.
    std::stable_sort(items.begin(), items.end(), &InputDisplayItem::isOrderedBeforeByDistance);
}

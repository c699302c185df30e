#include "Classes/Data/Model/InputDisplayItem.h"

#include <algorithm>
#include <limits>

namespace {

// Items without a value go last: both orders below put 0 after everything else.
template <class T>
int compareZeroLast(T a, T b)
{
    if (a == b)
        return 0;
    if (a == T(0))
        return 1;
    if (b == T(0))
        return -1;
    return a < b ? -1 : 1;
}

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
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return negative ? -value : value;
}

}  // namespace

int InputDisplayItem::compareWithDistance(const InputDisplayItem& other) const
{
    return compareZeroLast(distance, other.distance);
}

int InputDisplayItem::compare(const InputDisplayItem& other) const
{
    return compareZeroLast(leadingNumber(itemName), leadingNumber(other.itemName));
}

void InputDisplayItem::sortWithDistance(QList<InputDisplayItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const InputDisplayItem& a, const InputDisplayItem& b) { return a.compareWithDistance(b) < 0; });
}

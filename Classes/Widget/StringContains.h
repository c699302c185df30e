#pragma once

#include <QString>

// Whether `text` occurs in `receiver`. An empty (or null) text is found nowhere: NO, also
// inside an empty receiver, so a caller never matches everything by accident.
inline bool isContainString(const QString& receiver, const QString& text)
{
    if (text.isEmpty())
        return false;
    return receiver.contains(text);
}

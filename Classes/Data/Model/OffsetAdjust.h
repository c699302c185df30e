#pragma once

#include <QString>

// A named address.
class OffsetAdjust {
public:
    QString name;
    QString url;
};

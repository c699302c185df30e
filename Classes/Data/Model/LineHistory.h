#pragma once

#include <QString>

// A line the rider searched for, as the user database keeps it.
class LineHistory {
public:
    QString lineId;
    QString lineName;
    QString toStationName;
    QString time;
};

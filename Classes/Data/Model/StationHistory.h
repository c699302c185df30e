#pragma once

#include <QString>

// A station the rider searched for, as the user database keeps it.
class StationHistory {
public:
    QString sid;
    QString stationName;
};

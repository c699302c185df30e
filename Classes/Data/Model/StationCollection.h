#pragma once

#include <QString>

// A favourite station of the current city. A record without a name stands for "no favourite".
class StationCollection {
public:
    QString staName;
    QString saveTime;
    int stationID = 0;
};

#pragma once

#include <QString>

// A favourite journey: one transfer solution between two stations. The line names are kept as
// the plan detail writes them; a record without a start name stands for "no favourite".
class Sta2StaCollection {
public:
    QString fromStationName;
    QString toStationName;
    QString switchName;  // the transfer station, empty for a direct journey
    int solutionId = 0;
    QString fromLineNames;
    QString toLineNames;
    QString saveTime;
};

#pragma once

#include <QString>

// One event of the off-station reminder's field log: the line, the city, the chosen off-station
// and its position, where the rider was located, the distance between them and whether the
// reminder was right.
struct _OffStationTestModel {
    int lineId = 0;
    QString lineName;
    QString cityCode;
    QString cityName;
    int offStationId = 0;
    QString offStationName;
    QString offStationPos;
    QString locatePos;
    QString posDis;
    bool isCorrect = false;

    bool operator==(const _OffStationTestModel&) const = default;
};

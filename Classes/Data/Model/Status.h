#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/Vehicle.h"

// Where one bus of a line is: at (or just gone from) the station numbered `sno` along the line,
// 1-based, standing there while `stop` is non-zero.
class Status {
public:
    static Status initWithDictionary(const QJsonObject& dic);

    int sno = 0;
    int stop = 0;
    QList<Vehicle> Vehicles;
};

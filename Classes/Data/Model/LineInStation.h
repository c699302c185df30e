#pragma once

#include <QJsonObject>
#include <QString>

#include "Classes/Data/Model/StationInLineInStation.h"

// A line through a station with its timetable texts, fare and end stations.
class LineInStation {
public:
    static LineInStation initWithDictionary(const QJsonObject& dic);

    QString name;
    QString lineId;
    QString category;
    QString leave_time;
    QString start_time;
    QString end_time;
    QString from_time;
    QString to_time;
    QString fare;
    StationInLineInStation fromStation;
    StationInLineInStation toStation;
};

#pragma once

#include <QJsonObject>
#include <QString>

#include "Classes/Data/Model/LineTypeRun.h"

// A line of a journey plan's extra data: its end stations and its first and last departures.
class LineInExtend : public LineTypeRun {
public:
    static LineInExtend initWithDictionary(const QJsonObject& dic);

    QString from;
    QString to;
    QString first_time;
    QString last_time;
};

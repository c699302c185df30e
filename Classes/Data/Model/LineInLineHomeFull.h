#pragma once

#include <QJsonObject>
#include <QString>

#include "Classes/Data/Model/LineInLineHomeSimple.h"

// The full header of a line: station count, kind, first and last departures and fare.
class LineInLineHomeFull : public LineInLineHomeSimple {
public:
    static LineInLineHomeFull initWithDictionary(const QJsonObject& dic);

    QString staCount;
    QString type;
    QString fistTime;
    QString lastTime;
    QString ticketprice;
};

#pragma once

#include <QJsonObject>
#include <QString>

#include "Classes/Data/Model/StationBase.h"

// An end station of a line in the line-through-station record.
class StationInLineInStation : public StationBase {
public:
    static StationInLineInStation initWithDictionary(const QJsonObject& dic);

    QString category;
    QString lat;
    QString lon;
};

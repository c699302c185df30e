#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/LineInSta.h"
#include "Classes/Data/Model/StationTypePos.h"

// One station as the station reply gives it: the station (from "sta") and the lines through it.
// A reply that names no single station leaves `name` empty; the caller then reads it as a
// `StationFuzzy`.
class StationDetail : public StationTypePos {
public:
    static StationDetail initWithDictionary(const QJsonObject& dic);

    QList<LineInSta> lines;
};

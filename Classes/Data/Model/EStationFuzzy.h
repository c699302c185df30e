#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/LineTypeRun.h"

// The lines that match a searched name, when the name did not identify one line.
class EStationFuzzy {
public:
    static EStationFuzzy initWithDictionary(const QJsonObject& dic);

    QList<LineTypeRun> lineTypeRuns;
};

#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/LineInExtend.h"
#include "Classes/Data/Model/StationTypePos.h"

// The lines and stations a plan's detail refers to.
class Extend {
public:
    static Extend initWithDictionary(const QJsonObject& dic);

    QList<LineInExtend> line;
    QList<StationTypePos> station;
};

#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/LineInLineHomeFull.h"
#include "Classes/Data/Model/StationTypePos.h"

// A line's header and its stations in stop order.
class LineHomeFull {
public:
    static LineHomeFull initWithDictionary(const QJsonObject& dic);
    // A line known only by its stations (from the static bus data), with an empty header.
    static LineHomeFull initStaInLineHomeArray(const QList<StationTypePos>& stations);

    LineInLineHomeFull lineInLineHomeFull;
    QList<StationTypePos> staInLineHome;
};

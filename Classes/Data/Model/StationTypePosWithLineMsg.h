#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/Model/StationTypePos.h"

// One line of the static bus data: its stations in stop order and its header texts.
class StationTypePosWithLineMsg {
public:
    // Appends one station to `stations`.
    void initWithStationTypePos(const StationTypePos& station);

    QList<StationTypePos> stations;
    QString LineID;
    QString LineName;
    QString LineFirstTime;
    QString LineLastTime;
    QString LinePrice;
};

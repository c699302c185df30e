#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/EstationBase.h"
#include "Classes/Data/Model/LineBase.h"
#include "Classes/Data/Model/LineHomeFull.h"
#include "Classes/Data/Model/StationTypePos.h"

// A line at a requested station: its header and stations, its buses, the opposite direction and
// the other lines at the station. A screen that refreshes assigns a freshly read record, so
// nothing of the previous reply survives; `offSid` is the screen's own and must be carried over
// by it.
class EstationFull : public EstationBase {
public:
    static EstationFull initWithDictionary(const QJsonObject& dic);
    // A line whose stations are known before any reply.
    static EstationFull initWithLineHomeFullWithStations(const QList<StationTypePos>& stations);

    LineHomeFull lineHome;
    QList<LineBase> linePassArray;
    int offSid = 0;
};

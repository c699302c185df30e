#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/Model/EstationFull.h"
#include "Classes/Data/Model/EstationSimple.h"
#include "Classes/Data/Model/StationTypePos.h"
#include "Classes/Data/Model/Status.h"

// The texts a line screen shows for the rider's station: first and last departure, next
// departure, the nearest bus and the fare.
class EstationDisplay {
public:
    static EstationDisplay initWithEstationFull(const EstationFull& full);
    // The nearest bus from a light reply over the stations of an earlier full one.
    static EstationDisplay initWithEstationSimple(const EstationSimple& simple, const EstationFull& fullData);

    // The nearest-bus text for the station `requestId`: "已到站", "即将到站", "距离%d站" or
    // "暂无信息". `statuses` are the line's buses; their `sno` counts along `stations` from 1.
    static QString nextBusWithStatus(const QList<Status>& statuses, const QList<StationTypePos>& stations,
                                     int requestId);

    QString firstAndLastTime;
    QString nextTime;
    QString nearestBus;
    QString price;
};

#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "Classes/Data/Model/Status.h"

// One direction of a line at a station: its line id, the station's id on it, its ends, its
// first and last departures and how far its nearest bus is.
class Dire {
public:
    static Dire initWithDictionary(const QJsonObject& dic);

    QString run;
    QString firstTime;
    QString lastTime;
    QString from;
    QString to;
    int lid = 0;
    int sid = 0;
    // Stations between the nearest bus and this station (0: a bus is there); -1 when unknown.
    qint64 latest = -1;
    // Present only when the reply carried a "status".
    std::optional<Status> status;
    // Set by the screens from the rider's favourite lines.
    bool isFav = false;
};

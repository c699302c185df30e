#pragma once

#include <QJsonObject>

#include "Classes/Data/Model/LineBase.h"

// A line with its departure interval and the distance, in stations, of its nearest bus.
class LineInterval : public LineBase {
public:
    static LineInterval initWithDictionary(const QJsonObject& dic);

    int interval = 0;
    // Stations between the nearest bus and the station asked about; -1 when the server gave none.
    qint64 latest = -1;
};

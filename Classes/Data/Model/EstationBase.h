#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/Opposite.h"
#include "Classes/Data/Model/Status.h"

// What every real-time reply of a line carries: its kind (full replies only), the opposite
// direction, the station asked about and one state per bus.
class EstationBase {
public:
    static EstationBase initWithDictionary(const QJsonObject& dic);

    QString type;
    Opposite oppsite;
    int reqStaId = 0;
    QList<Status> statusArray;
};

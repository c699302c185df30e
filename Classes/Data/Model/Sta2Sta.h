#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/Solution.h"

// The plans for a journey, with the start and end names as the server understood them.
class Sta2Sta {
public:
    static Sta2Sta initWithDictionary(const QJsonObject& dic);

    QString from;
    QString to;
    QList<Solution> solution;
};

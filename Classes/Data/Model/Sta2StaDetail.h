#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/Extend.h"
#include "Classes/Data/Model/Solution.h"

// The detail of one plan: its start and end station ids, the plan and the lines and stations
// it refers to.
class Sta2StaDetail {
public:
    static Sta2StaDetail initWithDictionary(const QJsonObject& dic);

    int fromId = 0;
    int toId = 0;
    QList<Solution> solution;
    Extend extend;
};

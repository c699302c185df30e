#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/LineIntervalStatusFull.h"
#include "Classes/Data/Model/Section.h"

// One journey plan: direct (type 1, lines in `lineInSolutions`) or with one transfer at
// `switchStation` (the two legs in `sectionInSolutions`).
class Solution {
public:
    static Solution initWithDictionary(const QJsonObject& dic);

    // Sent back to the server to ask for the plan's detail.
    QString sId;
    QString type;
    int switchId = 0;
    QString switchStation;
    QList<LineIntervalStatusFull> lineInSolutions;
    // Always two: the legs before and after the transfer (empty for a direct plan).
    QList<Section> sectionInSolutions;
};

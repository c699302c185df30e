#pragma once

#include <QJsonArray>
#include <QList>

#include "Classes/Data/Model/LineIntervalStatusFull.h"

// The lines that serve one leg of a journey with a transfer.
class Section {
public:
    // `legs` is the plan's list for that leg; items that are not objects are skipped.
    static Section initWithSetionDictionary(const QJsonArray& legs);

    QList<LineIntervalStatusFull> lineInSection;
};

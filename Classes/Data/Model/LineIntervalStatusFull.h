#pragma once

#include <QJsonObject>

#include "Classes/Data/Model/LineIntervalStatus.h"

// One leg line of a journey plan: the line, where the rider boards and gets off, and the
// distance of the leg.
class LineIntervalStatusFull : public LineIntervalStatus {
public:
    static LineIntervalStatusFull initWithDictionary(const QJsonObject& dic);

    int lid = 0;
    int on_id = 0;
    int off_id = 0;
    // Kept at single precision, as the server's clients have always read it.
    double dis = 0.0;
};

#pragma once

#include <QJsonObject>

#include "Classes/Data/Model/LineInterval.h"
#include "Classes/Data/Model/Status.h"

// A line with the state of one of its buses (always present, empty when the reply has none).
class LineIntervalStatus : public LineInterval {
public:
    static LineIntervalStatus initWithDictionary(const QJsonObject& dic);

    Status status;
};

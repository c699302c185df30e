#pragma once

#include <QJsonObject>

#include "Classes/Data/Model/LineInLineHomeSimple.h"

// A line's header in the light real-time reply.
class LineHomeSimple {
public:
    static LineHomeSimple initWithDictionary(const QJsonObject& dic);

    LineInLineHomeSimple lineInLineHomeSimple;
};

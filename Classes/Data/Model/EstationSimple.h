#pragma once

#include <QJsonObject>

#include "Classes/Data/Model/EstationBase.h"
#include "Classes/Data/Model/LineHomeSimple.h"

// The light real-time reply: the buses and the line's next departure only.
class EstationSimple : public EstationBase {
public:
    static EstationSimple initWithDictionary(const QJsonObject& dic);

    LineHomeSimple lineHome;
};

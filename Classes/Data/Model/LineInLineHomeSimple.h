#pragma once

#include <QJsonObject>
#include <QString>

#include "Classes/Data/Model/LineBase.h"

// The header of a line in a real-time reply: its next departure and running state.
class LineInLineHomeSimple : public LineBase {
public:
    static LineInLineHomeSimple initWithDictionary(const QJsonObject& dic);

    QString nextTime;
    QString run;
};

#pragma once

#include <QJsonObject>
#include <QString>

#include "Classes/Data/Model/LineBase.h"

// A line with its kind and its running state, as the line search lists it.
class LineTypeRun : public LineBase {
public:
    static LineTypeRun initWithDictionary(const QJsonObject& dic);

    QString type;
    QString run;
};

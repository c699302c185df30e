#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/StationTypePos.h"

// The stations that match a searched name.
class StationFuzzy {
public:
    static StationFuzzy initWithDictionary(const QJsonObject& dic);

    int row_count = 0;
    QList<StationTypePos> stas;
};

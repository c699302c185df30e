#pragma once

#include <QJsonObject>
#include <QString>

// A bus station: its id, its name and (from the static bus data) its pinyin.
class StationBase {
public:
    static StationBase initWithDictionary(const QJsonObject& dic);

    int stationId = 0;
    QString name;
    QString pinyin;
};

#pragma once

#include <QJsonObject>
#include <QList>

// One bus of a line: its distance figure and its position [longitude, latitude].
class Vehicle {
public:
    static Vehicle initWithDictionary(const QJsonObject& dic);

    int dis = 0;
    QList<double> pos;
};

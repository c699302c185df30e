#pragma once

#include <QJsonObject>

// The opposite direction of a line: its line id and the station's id on it.
class Opposite {
public:
    static Opposite initWithDictionary(const QJsonObject& dic);

    int lid = 0;
    int sid = 0;
};

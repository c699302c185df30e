#pragma once

#include <QJsonObject>
#include <QString>

// One direction of a bus line, as the city server names it: the direction's line id, the id of
// a station on it and the line's name.
class LineBase {
public:
    static LineBase initWithDictionary(const QJsonObject& dic);

    int lineId = 0;
    int sid = 0;
    QString name;
};

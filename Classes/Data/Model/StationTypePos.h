#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/StationBase.h"

// A station with its kind and position. Server replies fill `pos` ([longitude, latitude]); the
// static bus data fills the texts `_id`, `lon` and `lat` instead.
class StationTypePos : public StationBase {
public:
    static StationTypePos initWithDictionary(const QJsonObject& dic);
    // One item of a station group of the static bus data: its "id" and its "gps" list
    // (longitude first, latitude last). With fewer than two coordinates `lon` and `lat` stay
    // null.
    static StationTypePos initWithName(const QString& name, const QString& type, const QString& pinyin,
                                       const QJsonObject& dic);

    QString type;
    QList<double> pos;
    QString _id;
    QString lon;
    QString lat;
};

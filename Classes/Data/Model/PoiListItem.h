#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One place, in practice a bus station, with its position [longitude, latitude] and its
// distance from the rider in kilometres.
class PoiListItem {
public:
    static PoiListItem initWithDictionary(const QJsonObject& dic);
    // A place known locally; its distance is measured from the rider's position.
    static PoiListItem initWithWithId(const QString& id, const QString& name, const QList<double>& pos);

    // Measures `distance` from the rider. Without a fix for the rider or the place (latitude 1,
    // or no position at all) the distance keeps its value.
    void putDistance();

    QString category;
    QString _id;
    QString name;
    QList<double> pos;
    double distance = 0.0;
};

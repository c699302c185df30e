#pragma once

#include <QString>
#include <QStringList>

// A journey end point: the rider's own position, a bus station or a place from the map or the
// place search, with its position as texts [longitude, latitude].
class TransferPoi {
public:
    enum TransferPoiType { MyPosition = 1, BusStation = 3, MapPlace = 4 };

    int type() const { return _type; }
    // Choosing the rider's own position also names the point "我的位置" and puts it where the
    // rider is now; other kinds leave name and position alone.
    void setType(int type);

    QString name;
    QStringList pos;

private:
    int _type = 0;
};

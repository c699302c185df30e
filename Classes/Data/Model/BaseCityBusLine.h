#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "Classes/Data/BaseModel.h"

// One direction of a line, as the static-data import reads it and the line search lists it.
class BaseCityBusLine : public BaseModel {
public:
    QString name;
    QString pinyin;
    QString _id;
    QString lineType;
    QString price;
    QString firstTime;
    QString lastTime;  // stays null when the direction has a single time
    QString firstStationName;
    QString lastStationName;
    QStringList stations;  // station ids in stop order
    int direType = 0;

    // A line group's name, type and pinyin, and one item of its "dires" list.
    static BaseCityBusLine initWithLineName(const QString& name, const QString& lineType, const QString& pinyin,
                                            const QJsonObject& dictionary);
    // A row of the line search.
    static BaseCityBusLine initWithLineName(const QString& name, const QString& lineId, const QString& lastStationName);
    // The argument is not read: an empty record.
    static BaseCityBusLine initWithDictionary(const QJsonObject& dictionary);
};

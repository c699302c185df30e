#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "Classes/Data/Model/Api.h"
#include "Classes/Data/Model/BusSupport.h"
#include "Classes/Data/Model/TaxiSupport.h"

// The full configuration of one city. Read back from the table "current_city", `pos` holds
// the two stored coordinate texts, `taxi` one entry with the stored telephones, `bus` nothing,
// and `is_current` is set from the row.
class AreaDetail {
public:
    QString code;
    QString name;
    int status = 0;
    int offer_level = 0;
    QString static_data_md5;
    QStringList pos;  // [longitude, latitude] of the city centre, as texts
    Api api;
    QString wap = QStringLiteral("");  // never none: an absent "wap" is the empty text
    QList<BusSupport> bus;
    QList<TaxiSupport> taxi;
    QString realCityName;  // the name the offline map of the city is asked for by
    bool is_current = false;

    static AreaDetail initWithDictionary(const QJsonObject& dictionary);
};

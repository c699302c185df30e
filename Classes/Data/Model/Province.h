#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/BaseArea.h"
#include "Classes/Data/Model/City.h"

// A province of the area list; its cities carry its name and code and those of its country.
class Province : public BaseArea {
public:
    QList<City> cities;

    static Province initWithDictionary(const QJsonObject& dictionary, const QString& countryName,
                                       const QString& countryCode);
};

#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/Country.h"

// The tree of countries, provinces and cities the app can serve, with the version of the list.
class AreaList {
public:
    QString valid_md5;
    QList<Country> countries;

    static AreaList initWithDictionary(const QJsonObject& dictionary);
};

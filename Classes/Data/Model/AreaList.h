#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/Country.h"

// The tree of countries, provinces and cities the app can serve, with the version of the list.
class AreaList {
public:
    QString valid_md5;  // only a text: a version of another type counts as absent
    QList<Country> countries;
    // Some entry of the tree could not be read: a country, province or city that is no object,
    // a list of them that is no list, or a city without a code text. Such a list is not the
    // whole list, so it must not replace a stored one (it would drop the cities it lost).
    bool hasUnreadableEntry = false;

    static AreaList initWithDictionary(const QJsonObject& dictionary);
};

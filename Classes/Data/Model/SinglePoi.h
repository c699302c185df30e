#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "Classes/Data/Model/PoiListItem.h"

// Docks of a public-bicycle station.
class PoiBicycle {
public:
    static PoiBicycle initWithDictionary(const QJsonObject& dic);

    int all_seat = 0;  // docks at the station
    int in_seat = 0;   // bicycles in the docks
};

// A web link about the place.
class PoiWeb {
public:
    static PoiWeb initWithDictionary(const QJsonObject& dic);

    QString title;
    QString url;
};

// Live information of a place; both parts are there even when the reply leaves one out.
class PoiDynamicInfo {
public:
    static PoiDynamicInfo initWithDictionary(const QJsonObject& dic);

    PoiBicycle bicycle;
    PoiWeb web;
};

// A name and a count of a place summary (the place reply may carry it; nothing shows it).
class PoiSummary {
public:
    static PoiSummary initWithDictionary(const QJsonObject& dic);

    QString name;
    int count = 0;
};

// One place as the place endpoint details it: the place itself plus its area, address,
// telephone numbers, summary and, when the reply has them, live data.
class SinglePoi : public PoiListItem {
public:
    static SinglePoi initWithDictionary(const QJsonObject& dic);

    QString area;
    int souceid = 0;  // so spelled by the server
    QString addr;
    QStringList tel;
    QString summary;
    std::optional<PoiDynamicInfo> dynamic;  // only when the reply has "dynamic"
};

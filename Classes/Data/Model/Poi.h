#pragma once

#include <QJsonArray>
#include <QList>
#include <QStringList>

#include "Classes/Data/Model/PoiListItem.h"

// A list of places, as the nearby-station search answers it.
class Poi {
public:
    // `result` is the list under the reply's "result".
    static Poi initWithDictionary(const QJsonArray& result);
    static Poi initWithArrayPoiListItemArray(const QList<PoiListItem>& items);

    QList<PoiListItem> list;
    QStringList category;
};

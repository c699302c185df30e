#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/Dire.h"

// A line through a station with its directions there; `curDirect` is the direction shown.
class LineInSta {
public:
    static LineInSta initWithDictionary(const QJsonObject& dic);

    // The direction shown, or nullptr when `curDirect` names none.
    const Dire* getShowDire() const;
    Dire* getShowDire();
    // Switches between the two directions of a two-way line; false (and no change) otherwise.
    bool toggleDirect();
    // Whether any of the directions is a favourite.
    static bool isFav(const QList<Dire>& dires);
    // -1 when only this line has a favourite direction, 1 when only the other has, else 0.
    int compare(const LineInSta& other) const;
    // Lines with a favourite direction first, the rest in their order.
    static void sortByFavourite(QList<LineInSta>& lines);

    QString name;
    QString type;
    QList<Dire> dire;
    int curDirect = 0;
};

#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "tools/citysim/Rng.h"

namespace citysim {

// Names for the map: roads, streets and lanes, parks and the buildings along the streets.
// No name is given twice.
class GeoNames {
public:
    explicit GeoNames(Rng& rng) : _rng(rng) {}

    // The first part of a main road's name ("解放"), from the names Chinese cities give their
    // main roads while they last.
    QString mainHead();
    // Two syllables ("金湖") for streets, lanes and buildings.
    QString pair();
    QString parkName();
    // A building of a category ("学校", "医院", ...), e.g. "金湖小学".
    QString placeName(const QString& category);

    void reserve(const QString& name) { _used.insert(name); }
    // The name, or when taken the name with a number.
    QString unique(const QString& name);

    static const QStringList& placeCategories();

private:
    Rng& _rng;
    QSet<QString> _used;
    QHash<QString, int> _nextNumber;  // the last number unique() gave each name
    int _mainCursor = 0;
    int _parkCursor = 0;
    int _counter = 0;
};

}  // namespace citysim

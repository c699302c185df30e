#pragma once

#include <QSet>
#include <QString>

#include "tools/citysim/Rng.h"

namespace citysim {

struct PlaceName {
    QString text;    // e.g. "新华路口"
    QString pinyin;  // lower-case, no spaces or tones: "xinhualukou"
};

// Draws station names the way a Chinese city names its stops: two syllables and a kind of
// place ("路口", "医院", "新村"...). Every name it gives is new.
class NameMaker {
public:
    explicit NameMaker(Rng& rng) : _rng(rng) {}

    PlaceName next();

    // Claims a name so that next() never gives it (landmarks named by hand).
    void reserve(const QString& text) { _used.insert(text); }

private:
    Rng& _rng;
    QSet<QString> _used;
    int _overflow = 0;
};

}  // namespace citysim

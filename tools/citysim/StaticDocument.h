#pragma once

#include <QByteArray>

namespace citysim {

class City;

// The city's lines and stations as the static-data endpoint serves them: the envelope with
// "result" {"line": [line group], "station": [station group]}, compact UTF-8 JSON.
QByteArray buildStaticDocument(const City& city);

}  // namespace citysim

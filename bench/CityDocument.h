#pragma once

#include <QByteArray>

// The static-data document of a generated city, as the static-data endpoint serves it: the
// envelope with "result" {"line": [...], "station": [...]}. The local simulator's generator
// makes it, so the benchmarks measure the same kind of city the app meets in the demo.
QByteArray cityStaticDocument(int lineDirections, int stations);

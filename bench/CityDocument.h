#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The static-data document of a generated city, as the static-data endpoint serves it: the
// envelope with "result" {"line": [...], "station": [...]}. The local simulator's generator
// makes it, so the benchmarks measure the same kind of city the app meets in the demo.
QByteArray cityStaticDocument(int lineDirections, int stations);

// The size of the generated city from the options --lines=N --stations=M --document=FILE;
// `rest` keeps the program name and every other option (for Google Benchmark).
struct CityArgs {
    int lineDirections = 2000;
    int stations = 20000;
    QString documentFile;
    std::vector<char*> rest;
};
CityArgs cityArgs(int argc, char** argv);

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The import of a city's static-data document ("/IGet/StaticBusData.json"), run on a thread of
// its own once the whole reply has arrived. Imports never overlap: a second one waits for the
// first, so two downloads cannot mix their tables.
namespace StaticDataImport {

enum class Outcome {
    // A success whose line and station lists are both empty: nothing happened at all.
    NothingToImport,
    // Not a usable document, a failed table group, no line stored, or the city is no longer
    // the current one: the city is not complete.
    NotComplete,
    // The lines were stored and the stations did not fail: the city is complete.
    Complete,
};

// Imports `body`, the reply's bytes as received, into the static database of `cityCode`. The
// database is the current city's file, so a city that stopped being current before the import
// began is left alone.
Outcome importBody(const QByteArray& body, const QString& cityCode);
// The same, but once its turn comes (and only then, one import at a time) `stillWanted` is
// asked whether to go ahead: a document older than one already imported must not be.
Outcome importBody(const QByteArray& body, const QString& cityCode, const std::function<bool()>& stillWanted);

}  // namespace StaticDataImport

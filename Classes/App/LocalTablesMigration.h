#pragma once

#include <QString>

// The launch's migration of the local tables, by the layout version under "busDBVersion".
namespace LocalTablesMigration {

constexpr const char* kBusDBVersionKey = "busDBVersion";

// Runs what the stored version asks for (see LaunchRules::migrationFor), then stores the
// current layout version: no step is reported to the rider and the launch goes on. Only a city
// table whose rebuild failed in its file keeps the stored version, so that the next launch
// rebuilds it. A version-0 migration that finds a current city makes it the data
// layer's current city (its favourites are moved under its code) and answers its code;
// otherwise the answer is empty.
QString run();

}  // namespace LocalTablesMigration

#pragma once

#include <QString>

// The per-city local database: one file per city code, "<code>Local_DB_v5.db.db" in the
// documents folder. The code comes from the server, so only a plain token may name a file; any
// other code gives the empty name, on which every manager operation fails and no file appears.
namespace CityLocalDBName {

QString fileName(const QString& cityCode);
// The file of the city that is current now.
QString forCurrentCity();

}  // namespace CityLocalDBName

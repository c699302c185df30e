#pragma once

#include <QString>

// What the data layer needs to know of the running app. The application delegate owns these
// facts and writes them here; table managers and utilities read them from any thread.
namespace DataContext {

// The current city code (empty before a city is chosen).
QString currentCityCode();
void setCurrentCityCode(const QString& code);

// The rider's last position in degrees. A coordinate without a fix (stored as 0) reads as 1, the
// value every screen takes for "no position".
double currentLat();
double currentLon();
void setCurrentLat(double lat);
void setCurrentLon(double lon);

// Whether the current city's static bus database is complete (its import succeeded). Set by
// the application delegate on the main thread; false until then.
bool isNewDB();
void setIsNewDB(bool complete);

}  // namespace DataContext

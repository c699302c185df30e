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

}  // namespace DataContext

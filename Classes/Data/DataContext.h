#pragma once

#include <QString>

// What the data layer needs to know of the running app. The application delegate owns these
// facts and writes them here; table managers and utilities read them from any thread.
namespace DataContext {

// The current city code (empty before a city is chosen).
QString currentCityCode();
void setCurrentCityCode(const QString& code);

}  // namespace DataContext

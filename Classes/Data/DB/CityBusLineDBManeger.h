#pragma once

#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"

// A name-and-time table in the file "<dbName>.db". Nothing in the app makes one today; only
// the base's operations reach it.
class CityBusLineDBManeger : public BaseDBManager {
public:
    CityBusLineDBManeger(const QString& tableName, const QString& dbName);
};

#pragma once

#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"

// Codes, names and name spellings of every city, in "all_cities.db". Nothing in the app makes
// one today.
class AllCityNameAndCodeDBmanager : public BaseDBManager {
public:
    static constexpr const char* kDBName = "all_cities.db";

    explicit AllCityNameAndCodeDBmanager(const QString& tableName);

    // false when the code is stored already.
    bool saveToDBIfSuccessWithKey(const QString& code, const QString& name, const QString& spell) const;
};

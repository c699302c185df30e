#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/AreaList.h"
#include "Classes/Data/Model/City.h"

// The area list as the city chooser reads it: one row per city, in the shared local database.
class CityDBManager : public BaseDBManager {
public:
    // The table the callers keep the list in.
    static constexpr const char* kTableName = "cities";

    // The manager of `tableName` in the shared local database; creates the table when missing.
    explicit CityDBManager(const QString& tableName);

    using BaseDatabaseUtils::dropTable;
    bool dropTable() const;

    // Every row in table order.
    QList<City> getAllRecord() const;
    // false when the code is stored already; callers empty the table before refilling it.
    bool saveCity(const City& city) const;
    // The table becomes the cities of `list`, visited country by country, province by
    // province, in reply order, in one transaction (one sync of the file for the whole list; a
    // list that cannot be written leaves the stored one whole). A list without any city, or
    // with an entry that could not be read, leaves the table as it is. Answers whether the
    // list held a city (and was readable).
    bool saveCitiesOfAreaList(const AreaList& list) const;

private:
    QString insertStatement() const;
    static SqlValues insertValues(const City& city);
    static City getSta2StaCollectionFromDBWith(const Statement& row);
};

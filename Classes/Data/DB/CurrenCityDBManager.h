#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/AreaDetail.h"

// The cities whose configuration the app has received, one of them current: the table
// "current_city" of the shared local database.
class CurrenCityDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "current_city";
    // The user default holding the layout version of the local tables.
    static constexpr const char* kBusDBVersionKey = "busDBVersion";

    // Takes the layout version at this moment and creates the table when missing.
    CurrenCityDBManager();

    // REAL_NAME is read back only from layout 2 on; older files lack the column.
    int db_version() const { return _db_version; }

    bool createTable() const;

    // Every row in table order.
    QList<AreaDetail> getAllRecord() const;
    // The first current row in table order.
    std::optional<AreaDetail> getRecord() const;
    // Longitude and latitude texts of the current city.
    std::optional<QStringList> getCurrentCityCenterPos() const;
    std::optional<AreaDetail> getRecordWithCityCode(const QString& code) const;

    // A new row. Its static-data MD5 is two blanks, which no server MD5 equals, so the city's
    // static data is fetched at the next handshake. false when the code is stored already.
    bool saveCity(const AreaDetail& city) const;
    // Rewrites the row of the record's code with the given MD5; IS_CURRENT is kept.
    bool updateCurrentCityWithCity(const AreaDetail& city, const QString& md5) const;
    // The same with an empty MD5, so that the city's static data is fetched again.
    bool updateCurrentCityWithCity(const AreaDetail& city) const;
    // Makes that city the only current one; a code without a row leaves none current.
    bool updateCurrentCityWithCode(const QString& code) const;

    // Rebuilds a table of the older layout (without REAL_NAME) in the current one, keeping the
    // current city and every row that can be written back (of a code stored twice, the first).
    // false when the file failed: the old table is then kept whole. Does nothing from layout 2
    // on.
    bool updataTabel() const;

    // POS as stored: "longitude,latitude", or "0,0" unless the record has exactly two.
    static QString posWithCity(const AreaDetail& city);
    // TAXI_TEL as stored: the telephones joined without separator.
    static QString taxiTelWithCity(const AreaDetail& city);

private:
    AreaDetail getSta2StaCollectionFromDBWith(const Statement& row) const;
    QString createStatement() const;
    QString insertStatement() const;
    static SqlValues insertValues(const AreaDetail& city);

    int _db_version = 0;
};

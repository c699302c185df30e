#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/BusSupport.h"

// The data source of a city and who supports it, in that city's file; the About screen lists it.
class DataSourceDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "data_source";

    // The manager of `tableName` in the file of `cityCode`; creates the table when missing.
    DataSourceDBManager(const QString& tableName, const QString& cityCode);
    static DataSourceDBManager initWithCityCode(const QString& cityCode);

    // A city keeps one entry, the first saved since the table was emptied; later ones answer false.
    bool saveCity(const BusSupport& support, const QString& cityCode) const;
    // The table becomes the city's entry from `supports` (the first one; none for an empty
    // list), in one transaction, so a failure leaves the stored entry whole.
    bool replaceAllWith(const QList<BusSupport>& supports, const QString& cityCode) const;
    // Table order.
    QList<BusSupport> getAllRecord() const;

private:
    QString insertStatement() const;
    static SqlValues insertValues(const BusSupport& support, const QString& cityCode);
    static BusSupport getSta2StaCollectionFromDBWith(const Statement& row);
};

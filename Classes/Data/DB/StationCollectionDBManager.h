#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/StationCollection.h"

// The rider's favourite stations, in the per-city file of the city current when the manager is
// made.
class StationCollectionDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "station_collection";
    // Set once the first manager of an install has run; kept for the files of older installs.
    static constexpr const char* kLowVersion3Key = "lowVersion3";

    // Drops a table of the older layout (without STATIONID), then creates the table.
    explicit StationCollectionDBManager(const QString& tableName);

    // A new favourite, or the time and id of one already saved refreshed.
    bool saveToDBIfSuccess(const StationCollection& station) const;
    bool update(const StationCollection& station) const;

    bool isCollectedByKeyword(const QString& name) const;
    // An empty record (no staName) when the station is no favourite.
    StationCollection getRecordByStationName(const QString& name) const;
    // Table order.
    QList<StationCollection> getAllRecord() const;

private:
    static StationCollection getStationCollectionFromDBWithStatement(const Statement& row);
};

#pragma once

#include <QList>
#include <QString>

#include "Classes/Data/DB/BaseDBManager.h"
#include "Classes/Data/Model/Sta2StaCollection.h"

// The rider's favourite journeys, in the per-city file of the city current when the manager is
// made. A journey is one solution between two stations.
class Sta2StaCollectionDBManager : public BaseDBManager {
public:
    static constexpr const char* kTableName = "sta2sta_collection";

    explicit Sta2StaCollectionDBManager(const QString& tableName);

    // false when the same start, end and solution are saved already.
    bool saveToDBIfSuccess(const Sta2StaCollection& journey) const;
    bool deleteRecordWithFromStationName(const QString& from, const QString& to, int solutionId) const;
    // An empty record (no fromStationName) when the journey is no favourite.
    Sta2StaCollection getRecordByFromStationName(const QString& from, const QString& to, int solutionId) const;
    bool isCollectedFromStationName(const QString& from, const QString& to, int solutionId) const;
    // Table order.
    QList<Sta2StaCollection> getAllRecord() const;

private:
    static Sta2StaCollection getSta2StaCollectionFromDBWith(const Statement& row);
};

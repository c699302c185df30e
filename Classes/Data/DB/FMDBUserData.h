#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

#include "Classes/Data/Model/LineCollection.h"
#include "Classes/Data/Model/LineHistory.h"
#include "Classes/Data/Model/StationHistory.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/Db/Database.h"

// The rider's own data in the documents file "userdata": favourite lines and the histories of
// searched lines, stations, journeys and journey end points. Every row carries its city; an
// object lists the city that was current when it was made. The keys hold no city, so a save
// refused for a key another city holds refreshes that city's row; clearing the journeys clears
// every city's. Line ids belong to their city: deleting or renumbering a favourite or a
// searched line by its id stays in the object's city.
//
// Make one per use, on any thread; each has its own connection. Failures are quiet: a save or
// delete answers false, a list comes back empty.
class FMDBUserData {
public:
    // The file in the documents folder.
    static constexpr const char* kDBName = "userdata";

    FMDBUserData();
    FMDBUserData(const FMDBUserData&) = delete;
    FMDBUserData& operator=(const FMDBUserData&) = delete;

    // Favourite lines. A save answers false when the line id is already stored.
    bool saveLineCollectionWithLineName(const QString& lineName, int lid, const QString& toStationName);
    bool saveLineCollectionWithLineName(const QString& lineName, const QString& lid, const QString& toStationName);
    bool isCollectedWithIntLid(int lid);
    bool isCollectedWithLid(const QString& lid);
    bool deleteCollectionWithLid(int lid);
    // Newest first.
    QList<LineCollection> getAllCollection();
    void updateLineCollectionIdByLid(const QString& oldId, const QString& newId);

    // Searched lines, at most 10 per city. A save answers false when the line is already there;
    // the caller then refreshes its time, which moves it to the top.
    bool saveLineHistoryWithLineName(const QString& lineName, const QString& lid, const QString& toStationName);
    void updateLineHistoryTimeByLid(const QString& lid);
    void updateLineHistoryIdByLid(const QString& oldId, const QString& newId);
    QList<LineHistory> selectLinesHistory();
    bool deleteLineHistoryWithlid(const QString& lid);

    // Searched stations, at most 5 per city; saved and refreshed as the lines are.
    bool saveStationHistoryWithStationName(const QString& stationName, const QString& sid);
    void updateStationHistoryTimeBySid(const QString& sid);
    QList<StationHistory> selectStationsHistory();
    bool deleteStationHistoryWithSid(const QString& sid);

    // Searched journeys, as pairs (start, end). A save answers false when the pair is there.
    bool saveTransferHistoryWithFromStation(const TransferPoi& from, const TransferPoi& to);
    void updateTransferHistoryTimeByFromName(const QString& fromName, const QString& toName);
    QList<std::pair<TransferPoi, TransferPoi>> selectTransferHistory();
    // Every city's journeys.
    bool clearTransferHistory();
    // Empties one of this file's tables for every city; false for any other name.
    bool deleteAllDataFromTable(const QString& table);

    // Chosen journey end points. An insert answers false when the name is already stored.
    bool insertTransferPoiHistory(const TransferPoi& poi);
    void updateTransferPoiHistoryTimeByName(const QString& name);
    bool deleteTransferPoiHistoryWithName(const QString& name);
    QList<TransferPoi> arrayOfTransferPoiHistory();

    // The launch migration's reset of the two search histories; the next object re-creates them.
    void dropLineAndStationHistoryTable();

private:
    void createTables();
    bool run(const QString& sql, std::initializer_list<SqlValue> values);
    // Keeps the newest `keep` rows of this city.
    void trim(QLatin1StringView table, int keep);
    // Marks the row with the given key values, whichever city holds it, as the most recent one.
    void refreshTime(QLatin1StringView table, std::initializer_list<QLatin1StringView> keyColumns,
                     std::initializer_list<SqlValue> keys);

    Database _db;
    QString _cityCode;
};

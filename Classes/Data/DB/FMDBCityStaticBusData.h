#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

#include "Classes/Data/DB/StaticDataGroups.h"
#include "Classes/Data/Model/BaseCityBusLine.h"
#include "Classes/Data/Model/LineInSta.h"
#include "Classes/Data/Model/PoiListItem.h"
#include "Classes/Data/Model/StationTypePos.h"
#include "Classes/Data/Model/StationTypePosWithLineMsg.h"
#include "Platform/Db/Database.h"

// The current city's lines, stop orders and stations, in a file of the documents folder named
// by the city code. Searches and line screens read it without the network; the static-data
// import replaces its contents. Each object keeps one connection and is used by one thread at
// a time; objects on other threads read the last committed data while an import is running.
class FMDBCityStaticBusData {
public:
    // Table names: the file's own layout.
    static constexpr const char* t_line = "t_line";
    static constexpr const char* t_lineStation = "t_lineStation";
    static constexpr const char* t_station = "t_station";

    // The first and last station of a line direction, by stop order.
    struct FirstAndLastStation {
        QString firstStationName;
        QString lastStationName;
    };

    // Opens (creating when missing) the file of the current city. When the city code is not a
    // plain file token, or the file cannot be opened, the object answers every call with nothing
    // and creates no file.
    FMDBCityStaticBusData();
    FMDBCityStaticBusData(const FMDBCityStaticBusData&) = delete;
    FMDBCityStaticBusData& operator=(const FMDBCityStaticBusData&) = delete;

    // Set once an import of this object has been rolled back; from then on the object refuses
    // the imports and most queries.
    bool isRollBack() const { return _isRollBack; }
    bool isOpen() const { return _dbFile.isOpen(); }

    // Import: each of the two replaces its tables in one transaction and answers false when
    // that transaction was rolled back or could not be committed. The import thread hands over
    // the lists of a StaticDataDocument, parsed group by group.
    bool insertAllLineStationData(const QJsonArray& lines);
    bool insertAllLineStationData(const StaticDataGroups& lines);
    bool insertAllStationData(const QJsonArray& stations);
    bool insertAllStationData(const StaticDataGroups& stations);
    // Lines, stop orders and stations replaced together in one transaction: a stop order
    // points at station ids, so the tables must never hold one city's lines with another's
    // stations, whatever instant the process is killed at. false when it was rolled back.
    bool insertAllData(const StaticDataGroups& lines, const StaticDataGroups& stations);
    bool insertLineData(const BaseCityBusLine& line);
    bool insertSingleStation(const StationTypePos& station);
    bool isHaveData();
    bool deleteAllData4Table(const QString& table);
    void deletedAllData();

    // Queries.
    QList<BaseCityBusLine> selectLineWithLineName(const QString& name);
    QList<StationTypePos> selectStationWithStationName(const QString& name, int options);
    QList<StationTypePos> selectStationWithStationName(const QString& name);
    StationTypePosWithLineMsg selectLineWithLineID(const QString& lineId);
    QString selectOppositeLineIDWithLineID(const QString& lineId);
    QString selectOppositeStationIDWithLineID(const QString& lineId, const QString& lineName,
                                              const QString& stationName);
    QList<LineInSta> searchLinepassWithStationName(const QString& stationName);
    QList<PoiListItem> searchNearByStationWithLat(double lat, double lon);
    QList<BaseCityBusLine> selectLineWithStationID(const QString& stationId);
    QList<BaseCityBusLine> selectLineWithStationName(const QString& stationName);
    FirstAndLastStation selectFirstStationAndLastStationWithLineID(const QString& lineId);

    // The number a line is sorted by: the first digit group of its name, 0 for a name without
    // digits, -1 for a line without a name.
    static int lineNumWithLineName(const QString& name);

    // The connection itself, for maintenance tools and tests.
    Database& dbFile() { return _dbFile; }

private:
    bool refused() const { return _isRollBack || !_dbFile.isOpen(); }
    void createTables();
    // The imports over either kind of list (a QJsonArray or StaticDataGroups).
    template <class Groups>
    bool importLines(const Groups& lines);
    template <class Groups>
    bool importStations(const Groups& stations);
    template <class Groups>
    bool replaceLines(const Groups& lines);
    template <class Groups>
    bool replaceStations(const Groups& stations);
    // Starts an import transaction on an empty write-ahead log; false when it could not begin.
    bool beginImport();
    // Ends an import transaction: commits when `ok`, rolls back otherwise; false when the
    // group was rolled back, which also marks the object.
    bool finishImport(bool ok);
    Statement& cached(Statement& slot, const char* sql);
    QList<BaseCityBusLine> linesFromRows(Statement& rows);

    Database _dbFile;
    bool _isRollBack = false;
    // Reused by the import, one per table; declared after the connection so they are
    // finalized before it closes.
    Statement _insertLine;
    Statement _insertLineStation;
    Statement _insertStation;
};

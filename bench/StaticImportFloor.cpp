/*
 * Builds the rows a static-data import writes into t_line, t_lineStation and t_station from two
 * parsed JSON lists, then inserts them into an existing database file. The constructor does all
 * JSON reading and model conversion up front and stores plain row structs whose text fields are
 * optional strings. insertInto then only binds and steps: it opens the file read-write, takes one
 * immediate transaction, prepares one statement per table, writes lines, then stops, then
 * stations, and commits.
 */
#include "bench/StaticImportFloor.h"

#include <sqlcipher/sqlite3.h>

#include <QJsonObject>

#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/BaseCityBusLine.h"
#include "Classes/Data/Model/StationTypePos.h"

namespace {

// A null QString becomes nullopt and is bound as SQL NULL, while an empty non-null string stays an
// empty text value.
StaticImportFloor::Text text(const QString& s)
{
    if (s.isNull())
        return std::nullopt;
    return s.toStdString();
}

void bindText(sqlite3_stmt* st, int index, const StaticImportFloor::Text& value)
{
    // SQLITE_STATIC makes SQLite use the bytes without copying them, so the string must live until
    // the step. The rows held in the object's vectors do, because run steps right after binding.
    if (value)
        sqlite3_bind_text(st, index, value->data(), int(value->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(st, index);
}

// Steps a bound statement once and makes it ready for the next row.
void run(sqlite3_stmt* st)
{
    sqlite3_step(st);
    // Reset keeps the bindings, and every column is bound again for each row, so no value leaks
    // from the row before.
    sqlite3_reset(st);
}

}  // namespace

StaticImportFloor::StaticImportFloor(const QJsonArray& lines, const QJsonArray& stations)
{
    // The same records the import makes, so the floor stores exactly the same rows.
    for (const QJsonValue& g : lines) {
        const QJsonObject group = g.toObject();
        for (const QJsonValue& d : group.value(QLatin1String("dires")).toArray()) {
            const BaseCityBusLine line = BaseCityBusLine::initWithLineName(
                Json::text(group, QLatin1StringView("n")), Json::text(group, QLatin1StringView("t")),
                Json::text(group, QLatin1StringView("py")), d.toObject());
            // With stations [A, B, C], fromid is A, toid is C, and the stops are A/0, B/1, C/2.
            // With a single station, toid is NULL.
            const qsizetype n = line.stations.size();
            // A null name is stored as an empty string, so the name column is never NULL. Station
            // names get the same treatment.
            _lines.push_back({line.direType, text(line._id), text(line.name.isNull() ? QStringLiteral("") : line.name),
                              text(line.pinyin), text(line.firstTime), text(line.lastTime), text(line.price),
                              text(n > 0 ? line.stations.first() : QString()),
                              text(n > 1 ? line.stations.last() : QString()),
                              FMDBCityStaticBusData::lineNumWithLineName(line.name)});
            for (qsizetype i = 0; i < n; ++i)
                _stops.push_back({text(line._id), text(line.stations.at(i)), int(i)});
        }
    }
    for (const QJsonValue& g : stations) {
        const QJsonObject group = g.toObject();
        for (const QJsonValue& s : group.value(QLatin1String("stas")).toArray()) {
            const StationTypePos st = StationTypePos::initWithName(
                Json::text(group, QLatin1StringView("n")), Json::text(group, QLatin1StringView("t")),
                Json::text(group, QLatin1StringView("py")), s.toObject());
            _stations.push_back({text(st._id), text(st.name.isNull() ? QStringLiteral("") : st.name), text(st.pinyin),
                                 text(st.lon), text(st.lat)});
        }
    }
}

bool StaticImportFloor::insertInto(const QString& path) const
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist. The handle is closed even on failure
    // because the open can still allocate it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // IMMEDIATE takes the write lock before the first insert rather than at the first write.
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *line = nullptr, *stop = nullptr, *station = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into t_line (direction, id, name, pinyin, firstTime, lastTime, price, fromid, toid, "
                       "lineNum) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &line, nullptr);
    sqlite3_prepare_v2(db, "insert into t_lineStation (lineId, stationId, stationNO) values (?, ?, ?)", -1, &stop,
                       nullptr);
    sqlite3_prepare_v2(db, "insert into t_station (id, name, pinyin, lon, lat) values (?, ?, ?, ?, ?)", -1, &station,
                       nullptr);
    // A failed prepare leaves its pointer null, which skips every insert. Finalizing a null
    // statement does nothing.
    ok = ok && line && stop && station;
    if (ok) {
        for (const LineRow& r : _lines) {
            sqlite3_bind_int(line, 1, r.direction);
            bindText(line, 2, r.id);
            bindText(line, 3, r.name);
            bindText(line, 4, r.pinyin);
            bindText(line, 5, r.firstTime);
            bindText(line, 6, r.lastTime);
            bindText(line, 7, r.price);
            bindText(line, 8, r.fromid);
            bindText(line, 9, r.toid);
            sqlite3_bind_int(line, 10, r.lineNum);
            run(line);
        }
        for (const StopRow& r : _stops) {
            bindText(stop, 1, r.lineId);
            bindText(stop, 2, r.stationId);
            sqlite3_bind_int(stop, 3, r.stationNO);
            run(stop);
        }
        for (const StationRow& r : _stations) {
            bindText(station, 1, r.id);
            bindText(station, 2, r.name);
            bindText(station, 3, r.pinyin);
            bindText(station, 4, r.lon);
            bindText(station, 5, r.lat);
            run(station);
        }
    }
    sqlite3_finalize(line);
    sqlite3_finalize(stop);
    sqlite3_finalize(station);
    // COMMIT is tried only while everything succeeded. Otherwise closing the connection ends the
    // open transaction without keeping its rows.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

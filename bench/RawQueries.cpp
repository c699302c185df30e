/*
 * Runs the app's line and nearby queries outside its records. The two line functions go straight
 * to the SQLite C interface through readAll, which prepares, binds one text value, steps and
 * copies every column out as a string. nearbyPlain formats its values into the SQL text and reads
 * the result through the Database wrapper.
 */
#include "bench/RawQueries.h"

#include <sqlcipher/sqlite3.h>

#include "Platform/Db/Database.h"

namespace RawQueries {

namespace {

void readAll(sqlite3* db, const char* sql, const QByteArray& value, Rows& rows)
{
    sqlite3_stmt* st = nullptr;
    // A statement that fails to prepare leaves rows as they were, with nothing appended.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return;
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bound bytes.
    sqlite3_bind_text(st, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            // A NULL column yields a null pointer and becomes an empty string. The length is read
            // after the text, so the byte count matches that text form.
            row.emplace_back(bytes ? std::string(bytes, size_t(sqlite3_column_bytes(st, c))) : std::string());
        }
    }
    sqlite3_finalize(st);
}

}  // namespace

Rows selectLineWithLineName(sqlite3* db, const QByteArray& name)
{
    Rows rows;
    // The typed text matches anywhere in the name, because of the % on both sides. Each line also
    // comes with the name of the station its toid refers to.
    readAll(db,
            "select l.name,l.id, (select name from t_station s where s.id = l.toid) lastStation from t_line l "
            "where l.name like '%' || ? || '%' order by l.lineNum",
            name, rows);
    return rows;
}

Rows selectLineWithLineID(sqlite3* db, const QByteArray& lineId)
{
    Rows rows;
    // Both reads run inside one deferred transaction, so they see the same state of the file.
    sqlite3_exec(db, "BEGIN DEFERRED TRANSACTION", nullptr, nullptr, nullptr);
    readAll(db,
            "select s.id, s.name, s.lon, s.lat from t_lineStation ls, t_station s "
            "where ls.lineId = ? and s.id = ls.stationId order by ls.stationNO",
            lineId, rows);
    // The line's own row is appended after its stops, in the same vector.
    readAll(db, "select id, name, firstTime, lastTime, price from t_line where id = ?", lineId, rows);
    sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
    return rows;
}

QList<PoiListItem> nearbyPlain(Database& db, double lat, double lon)
{
    QList<PoiListItem> items;
    // Six decimals are formatted straight into the SQL text, so each coordinate pair produces a
    // distinct statement to prepare.
    const QString la = QString::number(lat, 'f', 6);
    const QString lo = QString::number(lon, 'f', 6);
    Statement rows
        = db.prepare(QStringLiteral("select * from t_station s where abs(lat - %1) < 0.01 and abs(lon - %2) < 0.01 "
                                    "and rowid = (select rowid from t_station t where t.name = s.name "
                                    "and abs(t.lat - %1) < 0.01 and abs(t.lon - %2) < 0.01 "
                                    "order by abs(t.lat - %1) + abs(t.lon - %2), rowid limit 1) "
                                    "order by abs(lat - %1) + abs(lon - %2), name limit 20")
                         .arg(la, lo));
    // Columns are looked up by name once, before the loop.
    const int id = rows.columnIndex(QStringLiteral("id"));
    const int name = rows.columnIndex(QStringLiteral("name"));
    const int lonColumn = rows.columnIndex(QStringLiteral("lon"));
    const int latColumn = rows.columnIndex(QStringLiteral("lat"));
    while (rows.next()) {
        // The position is passed as lon, then lat.
        items.append(PoiListItem::initWithWithId(rows.text(id), rows.text(name),
                                                 {rows.doubleValue(lonColumn), rows.doubleValue(latColumn)}));
    }
    return items;
}

}  // namespace RawQueries

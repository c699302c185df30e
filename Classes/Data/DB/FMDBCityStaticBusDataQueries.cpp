// The queries of FMDBCityStaticBusData (the file and the import are in FMDBCityStaticBusData.cpp).
// Every value is bound. Readers never take a write lock: a query of several statements runs in
// a deferred transaction so that it reads one committed state of the file.
#include "Classes/Data/DB/FMDBCityStaticBusData.h"

#include <QStringList>

namespace {

// A deferred transaction for the life of a query, unless one is already open on the
// connection. A reader that cannot begin one still reads, statement by statement.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db) : _db(db), _own(!db.inTransaction() && db.begin()) {}
    ~ReadTransaction()
    {
        if (_own)
            _db.commit();
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& _db;
    bool _own;
};

// The opposite direction is found by arithmetic on the id, which only a whole number allows.
bool isWholeNumber(const QString& text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Rows of "id, name[, pinyin], lon, lat", read into a station made in place.
void readStation(const Statement& row, bool withPinyin, StationTypePos& station)
{
    station.stationId = row.intValue(0);
    station.name = row.text(1);
    if (withPinyin)
        station.pinyin = row.text(2);
    station.lon = row.text(withPinyin ? 3 : 2);
    station.lat = row.text(withPinyin ? 4 : 3);
}

// The columns of a t_line row, named so that reading them does not depend on the column order
// of the file.
const char* const kLineColumns = "direction, id, name, pinyin, firstTime, lastTime, price";

}  // namespace

QList<BaseCityBusLine> FMDBCityStaticBusData::selectLineWithLineName(const QString& name)
{
    QList<BaseCityBusLine> lines;
    if (refused())
        return lines;
    Statement rows = _dbFile.prepare(QStringLiteral(
        "select l.name,l.id, (select name from t_station s where s.id = l.toid) lastStation from t_line l "
        "where l.name like '%' || ? || '%' order by l.lineNum"));
    rows.bindAll({name});
    lines.reserve(64);
    while (rows.next())
        lines.emplaceBack(BaseCityBusLine::initWithLineName(rows.text(0), rows.text(1), rows.text(2)));
    return lines;
}

QList<StationTypePos> FMDBCityStaticBusData::selectStationWithStationName(const QString& name, int options)
{
    QList<StationTypePos> stations;
    if (refused())
        return stations;
    // One row per name: of the stops that match, the first stored that has a position, else
    // the first stored. Stored order is rowid order.
    const QString match = options == 0 ? QStringLiteral("name like '%' || ?1 || '%' or pinyin like '%' || ?1 || '%'")
                                       : QStringLiteral("name = ?1");
    Statement rows = _dbFile.prepare(QStringLiteral("select id, name, pinyin, lon, lat from t_station where rowid in ("
                                                    " select coalesce(min(case when lon is not null and lat is not null"
                                                    " and lon != '' and lat != '' then rowid end), min(rowid))"
                                                    " from t_station where %1 group by name) order by name")
                                         .arg(match));
    rows.bindAll({name});
    while (rows.next())
        readStation(rows, true, stations.emplaceBack());
    return stations;
}

QList<StationTypePos> FMDBCityStaticBusData::selectStationWithStationName(const QString& name)
{
    return selectStationWithStationName(name, 0);
}

StationTypePosWithLineMsg FMDBCityStaticBusData::selectLineWithLineID(const QString& lineId)
{
    StationTypePosWithLineMsg line;
    if (refused())
        return line;
    ReadTransaction read(_dbFile);
    Statement stops
        = _dbFile.prepare(QStringLiteral("select s.id, s.name, s.lon, s.lat from t_lineStation ls, t_station s "
                                         "where ls.lineId = ? and s.id = ls.stationId order by ls.stationNO"));
    stops.bindAll({lineId});
    line.stations.reserve(64);
    while (stops.next())  // one station per stop, appended as initWithStationTypePos does
        readStation(stops, false, line.stations.emplaceBack());

    Statement rows
        = _dbFile.prepare(QStringLiteral("select id, name, firstTime, lastTime, price from t_line where id = ?"));
    rows.bindAll({lineId});
    while (rows.next()) {  // the last row read wins
        line.LineID = rows.text(0);
        line.LineName = rows.text(1);
        line.LineFirstTime = rows.text(2);
        line.LineLastTime = rows.text(3);
        line.LinePrice = rows.text(4);
    }
    return line;
}

QString FMDBCityStaticBusData::selectOppositeLineIDWithLineID(const QString& lineId)
{
    QString opposite;
    if (refused() || !isWholeNumber(lineId))
        return opposite;
    Statement rows = _dbFile.prepare(QStringLiteral(
        "select id from t_line where  id = ?1+ ( select case  when (select direction from t_line where id = ?1)=1 "
        "then 1 else -1 end)"));
    rows.bindAll({lineId});
    while (rows.next())
        opposite = rows.text(0);
    return opposite;
}

QString FMDBCityStaticBusData::selectOppositeStationIDWithLineID(const QString& lineId, const QString& lineName,
                                                                 const QString& stationName)
{
    QString opposite;
    if (refused())
        return opposite;
    Statement rows
        = _dbFile.prepare(QStringLiteral("select s.id from t_line l, t_station s, t_lineStation ls "
                                         "where ls.lineId = (select id from t_line where id != ? and name = ?) "
                                         "and l.id = ls.lineId and s.id = ls.stationId and s.name = ?"));
    rows.bindAll({lineId, lineName, stationName});
    while (rows.next())
        opposite = rows.text(0);
    return opposite;
}

QList<LineInSta> FMDBCityStaticBusData::searchLinepassWithStationName(const QString& stationName)
{
    QList<LineInSta> lines;
    if (!isOpen())
        return lines;
    // One row per line direction, however many of its stops bear the name (a loop line starts
    // and ends at stations of one name): its first such stop. Equal line numbers and names keep
    // the order the directions were stored in.
    Statement rows = _dbFile.prepare(
        QStringLiteral("select l.name,l.direction,ls.lineId, ls.stationId,l.firstTime,l.lastTime,s1.name startStation,"
                       "s2.name endStation from t_linestation ls,t_line l,t_station s1,t_station s2 "
                       "where ls.rowid in (select min(rowid) from t_linestation where [stationId] in "
                       "(select id from t_station where [name]=?) group by [lineId]) "
                       "and ls.[lineId]=l.id and l.[fromid]=s1.[id] and l.[toid]=s2.[id] "
                       "order by l.linenum, l.name, ls.rowid"));
    rows.bindAll({stationName});
    while (rows.next()) {
        Dire dire;
        dire.from = rows.text(6);
        dire.to = rows.text(7);
        dire.firstTime = rows.text(4);
        dire.lastTime = rows.text(5);
        dire.lid = rows.intValue(2);
        dire.sid = rows.intValue(3);
        dire.latest = -1;
        // Consecutive directions of one line name form one line.
        const QString name = rows.text(0);
        if (lines.isEmpty() || lines.last().name != name) {
            LineInSta line;
            line.name = name;
            lines.append(line);
        }
        lines.last().dire.append(dire);
    }
    return lines;
}

QList<PoiListItem> FMDBCityStaticBusData::searchNearByStationWithLat(double lat, double lon)
{
    QList<PoiListItem> items;
    if (lat == 0 || lon == 0 || !isOpen())
        return items;
    // Stations within 0.01° in both coordinates; of each name the nearest stop by the sum of
    // the differences (the first stored among equally near ones); those nearest first, equal
    // distances by name, at most 20. The latitude band is found through its index first, and a
    // station without a position is never in it.
    Statement rows = _dbFile.prepare(
        QStringLiteral("select id, name, lon, lat from t_station where rowid in ("
                       " select (select n.rowid from t_station n where n.name = b.name"
                       "  and abs(n.lat - ?1) < 0.01 and abs(n.lon - ?2) < 0.01"
                       "  order by abs(n.lat - ?1) + abs(n.lon - ?2), n.rowid limit 1)"
                       " from t_station b where cast(b.lat as real) > ?1 - 0.0101 and cast(b.lat as real) < ?1 + 0.0101"
                       " and abs(b.lat - ?1) < 0.01 and abs(b.lon - ?2) < 0.01 group by b.name)"
                       " order by abs(lat - ?1) + abs(lon - ?2), name limit 20"));
    // The position has always been given to six decimals.
    rows.bindAll({QString::number(lat, 'f', 6).toDouble(), QString::number(lon, 'f', 6).toDouble()});
    while (rows.next()) {
        const QList<double> pos{rows.doubleValue(2), rows.doubleValue(3)};
        items.append(PoiListItem::initWithWithId(rows.text(0), rows.text(1), pos));
    }
    return items;
}

QList<BaseCityBusLine> FMDBCityStaticBusData::linesFromRows(Statement& rows)
{
    QList<BaseCityBusLine> lines;
    while (rows.next()) {
        BaseCityBusLine line;
        line.direType = rows.intValue(0);
        line._id = rows.text(1);
        line.name = rows.text(2);
        line.pinyin = rows.text(3);
        line.firstTime = rows.text(4);
        line.lastTime = rows.text(5);
        line.price = rows.text(6);
        lines.append(line);
    }
    for (BaseCityBusLine& line : lines) {
        const FirstAndLastStation ends = selectFirstStationAndLastStationWithLineID(line._id);
        line.firstStationName = ends.firstStationName;
        line.lastStationName = ends.lastStationName;
    }
    return lines;
}

QList<BaseCityBusLine> FMDBCityStaticBusData::selectLineWithStationID(const QString& stationId)
{
    if (refused())
        return {};
    ReadTransaction read(_dbFile);
    Statement rows = _dbFile.prepare(
        QStringLiteral("select %1 from t_line where id in (select lineId from t_lineStation where stationId = ?) "
                       "order by rowid")
            .arg(QLatin1String(kLineColumns)));
    rows.bindAll({stationId});
    return linesFromRows(rows);
}

QList<BaseCityBusLine> FMDBCityStaticBusData::selectLineWithStationName(const QString& stationName)
{
    if (refused())
        return {};
    ReadTransaction read(_dbFile);
    Statement rows = _dbFile.prepare(
        QStringLiteral("select %1 from t_line where id in (select lineId from t_lineStation where stationId in "
                       "(select id from t_station where name = ?)) order by rowid")
            .arg(QLatin1String(kLineColumns)));
    rows.bindAll({stationName});
    return linesFromRows(rows);
}

FMDBCityStaticBusData::FirstAndLastStation
FMDBCityStaticBusData::selectFirstStationAndLastStationWithLineID(const QString& lineId)
{
    FirstAndLastStation ends;
    if (refused())
        return ends;
    ReadTransaction read(_dbFile);
    const auto endName = [&](const char* order) {
        Statement row = _dbFile.prepare(
            QStringLiteral("select name from t_station where id = "
                           "(select stationId from t_lineStation where lineId = ? order by stationNO %1 limit 0,1)")
                .arg(QLatin1String(order)));
        row.bindAll({lineId});
        return row.next() ? row.text(0) : QString();
    };
    ends.firstStationName = endName("asc");
    ends.lastStationName = endName("desc");
    return ends;
}

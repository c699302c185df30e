/*
 * Keeps the rider's favourite lines and search histories of lines, stations, journeys and journey
 * end points in a file of the documents folder. Every statement is assembled by fill from the name
 * constants, and values are bound. Each row carries the city code read at construction, and the
 * reads, single deletes and trims filter by it; only deleteAllDataFromTable and
 * clearTransferHistory span all cities. Saving a key that is already stored fails on the table's
 * primary key, and the update...Time methods move such a row to the front instead. History lists
 * are ordered by save time and then row id, the same order trim uses to keep the newest rows.
 */
#include "Classes/Data/DB/FMDBUserData.h"

#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto kFileName = QLatin1StringView(FMDBUserData::kDBName);

// These names are spliced into statements by fill and form the file's layout; renaming one would
// leave existing files with tables and columns the code no longer finds.
constexpr auto kLineCollection = "lineCollection"_L1;
constexpr auto kLineHistory = "lineHistory"_L1;
constexpr auto kStationHistory = "stationHistory"_L1;
constexpr auto kTransferPoiHistory = "transferPoiHistory"_L1;
constexpr auto kTransferHistory = "transferHistory"_L1;

constexpr auto kLid = "lid"_L1;
constexpr auto kLineName = "lineName"_L1;
constexpr auto kToStationName = "toStationName"_L1;
constexpr auto kCityCode = "cityCode"_L1;
constexpr auto kOrderTime = "ordertime"_L1;
constexpr auto kSid = "sid"_L1;
constexpr auto kStationName = "stationName"_L1;
constexpr auto kPoiName = "poiName"_L1;
constexpr auto kPoiType = "poiType"_L1;
constexpr auto kPoiLat = "poilat"_L1;
constexpr auto kPoiLon = "poiLon"_L1;
constexpr auto kFromStationName = "fromStationName"_L1;
constexpr auto kFromStationType = "fromStationType"_L1;
constexpr auto kFromStationLat = "fromStationLat"_L1;
constexpr auto kFromStationLon = "fromStationLon"_L1;
constexpr auto kToStationType = "toStationType"_L1;
constexpr auto kToStationLat = "toStationLat"_L1;
constexpr auto kToStationLon = "toStationLon"_L1;

// How many rows of the current city trim leaves after each successful save to the line and station
// histories. Favourites, journeys and end points are never trimmed.
constexpr int kLineHistoryKeep = 10;
constexpr int kStationHistoryKeep = 5;

// Fills each "%@" of a statement with the next table or column name, in order.
QString fill(QLatin1StringView format, std::initializer_list<QLatin1StringView> names)
{
    QString out;
    qsizetype from = 0;
    auto name = names.begin();
    while (name != names.end()) {
        // Example: "delete from %@" with {lineHistory} finds "%@" at index 12, copies "delete from
        // ", appends the name and resumes at 14, the end. Placeholders beyond the names stay as
        // written, and names beyond the placeholders are dropped.
        const qsizetype at = format.indexOf("%@"_L1, from);
        if (at < 0)
            break;
        out += format.mid(from, at - from);
        out += *name++;
        from = at + 2;
    }
    out += format.mid(from);
    return out;
}

// Both coordinates are missing (NULL) unless the point has a longitude and a latitude.
QString coordinate(const QStringList& pos, int index)
{
    // pos holds the longitude at 0 and the latitude at 1, the order pointFromRow builds. Callers
    // therefore pass 1 for a latitude column and 0 for a longitude column.
    if (pos.size() < 2 || pos[index].isEmpty())
        return {};
    return pos[index];
}

TransferPoi pointFromRow(const Statement& row, QLatin1StringView nameColumn, QLatin1StringView typeColumn,
                         QLatin1StringView latColumn, QLatin1StringView lonColumn)
{
    TransferPoi poi;
    // Columns are read by name, so rows from "select *" are read correctly whatever the column
    // order of the file.
    poi.name = row.text(nameColumn);
    poi.setType(row.intValue(typeColumn));  // the rider's own position is named anew here
    poi.pos = QStringList{row.text(lonColumn), row.text(latColumn)};
    return poi;
}

}  // namespace

// The city code is read only here, so every later save, read, delete and trim of this object uses
// it even after the current city changes. When the file cannot be opened, no tables are created.
FMDBUserData::FMDBUserData() : _cityCode(DataContext::currentCityCode())
{
    if (_db.open(AppPaths::documentFile(kFileName)))
        createTables();
}

// No key includes the city, so a lid, sid, point name or pair of journey names can be stored only
// once across all cities. A second insert of it fails on the primary key.
void FMDBUserData::createTables()
{
    // The file's layout: these texts must stay as they are.
    _db.exec(fill("create table if not exists %@ (%@ text not null, %@ text, %@ text, %@ text not null, "
                  "primary key(%@))"_L1,
                  {kLineCollection, kLid, kLineName, kToStationName, kCityCode, kLid}));
    _db.exec(fill("create table if not exists %@(%@ text not null,%@ text,%@ text,%@ text not null, %@ TimeStamp "
                  "DEFAULT (datetime('now','localtime')), primary key(%@))"_L1,
                  {kLineHistory, kLid, kLineName, kToStationName, kCityCode, kOrderTime, kLid}));
    _db.exec(fill("create table if not exists %@(%@ text not null,%@ text,%@ text not null, %@ TimeStamp DEFAULT "
                  "(datetime('now','localtime')), primary key(%@))"_L1,
                  {kStationHistory, kSid, kStationName, kCityCode, kOrderTime, kSid}));
    _db.exec(fill("create table if not exists %@(%@ text not null, %@ integer not null, %@ text, %@ text, %@ text "
                  "not null, %@ TimeStamp DEFAULT (datetime('now','localtime')), primary key(%@))"_L1,
                  {kTransferPoiHistory, kPoiName, kPoiType, kPoiLat, kPoiLon, kCityCode, kOrderTime, kPoiName}));
    // A journey is keyed by both end names, so one origin can be stored with many different
    // destinations.
    _db.exec(
        fill("create table if not exists %@(%@ text not null, %@ integer not null, %@ text, %@ text, %@ text "
             "not null, %@ integer not null, %@ text, %@ text, %@ text not null, %@ TimeStamp DEFAULT "
             "(datetime('now','localtime')), primary key (%@, %@))"_L1,
             {kTransferHistory, kFromStationName, kFromStationType, kFromStationLat, kFromStationLon, kToStationName,
              kToStationType, kToStationLat, kToStationLon, kCityCode, kOrderTime, kFromStationName, kToStationName}));
}

bool FMDBUserData::run(const QString& sql, std::initializer_list<SqlValue> values)
{
    return _db.exec(sql, values);
}

// Example: with keep 10 and eleven rows of the current city, the subquery lists the ten newest by
// time and then row id. Only the eleventh, oldest row is deleted, and other cities' rows are left
// untouched.
void FMDBUserData::trim(QLatin1StringView table, int keep)
{
    // Saves within one second share their time: the row id tells the newer apart.
    run(fill("delete from %@ where %@ = ? and rowid not in (select rowid from %@ where %@ = ? "
             "order by %@ desc, rowid desc limit ?)"_L1,
             {table, kCityCode, table, kCityCode, kOrderTime}),
        {_cityCode, _cityCode, keep});
}

void FMDBUserData::refreshTime(QLatin1StringView table, std::initializer_list<QLatin1StringView> keyColumns,
                               std::initializer_list<SqlValue> keys)
{
    // The row also takes the highest row id, so that a refresh within the second of a later
    // save still puts it first. The keys hold no city: a save refused because another city
    // holds the key refreshes that city's row, as the key says it is the same one.
    QString sql = fill("update %@ set %@ = (datetime('now','localtime')), rowid = (select max(rowid) + 1 from %@) "
                       "where "_L1,
                       {table, kOrderTime, table});
    // Columns and values pair up by position: the n-th value is bound to the n-th "?". For a
    // journey this builds "... where fromStationName = ? and toStationName = ?", bound to the from
    // name and then the to name.
    const QList<SqlValue> values(keys.begin(), keys.end());
    QStringList conditions;
    for (QLatin1StringView column : keyColumns)
        conditions.append(column + " = ?"_L1);
    sql += conditions.join(" and "_L1);

    Statement st = _db.prepare(sql);
    // If the statement cannot be prepared or a value cannot be bound, nothing runs and the caller
    // is not told.
    bool bound = st.isValid();
    for (qsizetype i = 0; i < values.size() && bound; ++i)
        bound = st.bind(int(i + 1), values[i]);
    if (bound)
        st.exec();
}

// Favourite lines

bool FMDBUserData::saveLineCollectionWithLineName(const QString& lineName, int lid, const QString& toStationName)
{
    // The lid is stored as its decimal text, the same form that isCollectedWithIntLid and
    // deleteCollectionWithLid bind, so all three match one another.
    return run(fill("insert into %@ (%@, %@, %@, %@) values (?, ?, ?, ?)"_L1,
                    {kLineCollection, kLineName, kLid, kToStationName, kCityCode}),
               {lineName, QString::number(lid), toStationName, _cityCode});
}

// The lid is trimmed and read as a number, so " 12" and "12" name the same favourite. Text that is
// not a number becomes 0.
bool FMDBUserData::saveLineCollectionWithLineName(const QString& lineName, const QString& lid,
                                                  const QString& toStationName)
{
    return saveLineCollectionWithLineName(lineName, lid.trimmed().toInt(), toStationName);
}

bool FMDBUserData::isCollectedWithIntLid(int lid)
{
    Statement st
        = _db.prepare(fill("select count(1) from %@ where %@ = ? and %@ = ?"_L1, {kLineCollection, kLid, kCityCode}));
    st.bindAll({QString::number(lid), _cityCode});
    // The result is also false when the count row cannot be read, for instance when the statement
    // failed to prepare.
    return st.next() && st.intValue(0) > 0;
}

bool FMDBUserData::isCollectedWithLid(const QString& lid)
{
    return isCollectedWithIntLid(lid.trimmed().toInt());
}

bool FMDBUserData::deleteCollectionWithLid(int lid)
{
    return run(fill("delete from %@ where %@ = ? and %@ = ?"_L1, {kLineCollection, kLid, kCityCode}),
               {QString::number(lid), _cityCode});
}

QList<LineCollection> FMDBUserData::getAllCollection()
{
    QList<LineCollection> lines;
    // Newest favourite first by row id; this list is never trimmed.
    Statement st
        = _db.prepare(fill("select * from %@ where %@ = ? order by rowid desc"_L1, {kLineCollection, kCityCode}));
    st.bindAll({_cityCode});
    while (st.next()) {
        LineCollection line;
        line.lineId = st.intValue(kLid);
        line.name = st.text(kLineName);
        line.toSta = st.text(kToStationName);
        lines.append(line);
    }
    return lines;
}

void FMDBUserData::updateLineCollectionIdByLid(const QString& oldId, const QString& newId)
{
    run(fill("update %@ set %@ = ? where %@ = ? and %@ = ?"_L1, {kLineCollection, kLid, kLid, kCityCode}),
        {newId, oldId, _cityCode});
}

// Searched lines

bool FMDBUserData::saveLineHistoryWithLineName(const QString& lineName, const QString& lid,
                                               const QString& toStationName)
{
    const bool saved = run(fill("insert into %@ (%@, %@, %@, %@) values (?, ?, ?, ?)"_L1,
                                {kLineHistory, kLineName, kLid, kToStationName, kCityCode}),
                           {lineName, lid, toStationName, _cityCode});
    // Trimming happens only after a row was stored. A save refused on an existing lid adds no row,
    // so there is nothing to trim.
    if (saved)
        trim(kLineHistory, kLineHistoryKeep);
    return saved;
}

void FMDBUserData::updateLineHistoryTimeByLid(const QString& lid)
{
    refreshTime(kLineHistory, {kLid}, {lid});
}

void FMDBUserData::updateLineHistoryIdByLid(const QString& oldId, const QString& newId)
{
    run(fill("update %@ set %@ = ? where %@ = ? and %@ = ?"_L1, {kLineHistory, kLid, kLid, kCityCode}),
        {newId, oldId, _cityCode});
}

QList<LineHistory> FMDBUserData::selectLinesHistory()
{
    QList<LineHistory> lines;
    // This is the same order trim keeps by, so after a save the list holds at most the newest ten
    // lines of the city.
    Statement st = _db.prepare(
        fill("select * from %@ where %@ = ? order by %@ desc, rowid desc"_L1, {kLineHistory, kCityCode, kOrderTime}));
    st.bindAll({_cityCode});
    while (st.next()) {
        LineHistory line;
        line.lineId = st.text(kLid);
        line.lineName = st.text(kLineName);
        line.toStationName = st.text(kToStationName);
        lines.append(line);
    }
    return lines;
}

bool FMDBUserData::deleteLineHistoryWithlid(const QString& lid)
{
    return run(fill("delete from %@ where %@ = ? and %@ = ?"_L1, {kLineHistory, kLid, kCityCode}), {lid, _cityCode});
}

// Searched stations

bool FMDBUserData::saveStationHistoryWithStationName(const QString& stationName, const QString& sid)
{
    const bool saved
        = run(fill("insert into %@(%@,%@,%@) values (?,?,?)"_L1, {kStationHistory, kStationName, kSid, kCityCode}),
              {stationName, sid, _cityCode});
    // Same rule as the line history, but at most five stations are kept.
    if (saved)
        trim(kStationHistory, kStationHistoryKeep);
    return saved;
}

void FMDBUserData::updateStationHistoryTimeBySid(const QString& sid)
{
    refreshTime(kStationHistory, {kSid}, {sid});
}

QList<StationHistory> FMDBUserData::selectStationsHistory()
{
    QList<StationHistory> stations;
    Statement st = _db.prepare(fill("select * from %@ where %@ = ? order by %@ desc, rowid desc"_L1,
                                    {kStationHistory, kCityCode, kOrderTime}));
    st.bindAll({_cityCode});
    while (st.next()) {
        StationHistory station;
        station.sid = st.text(kSid);
        station.stationName = st.text(kStationName);
        stations.append(station);
    }
    return stations;
}

bool FMDBUserData::deleteStationHistoryWithSid(const QString& sid)
{
    return run(fill("delete from %@ where %@ = ? and %@ = ?"_L1, {kStationHistory, kSid, kCityCode}), {sid, _cityCode});
}

// Searched journeys

bool FMDBUserData::saveTransferHistoryWithFromStation(const TransferPoi& from, const TransferPoi& to)
{
    // Each end point's position is split into a latitude from pos[1] and a longitude from pos[0],
    // and its type is stored as an integer.
    return run(fill("insert into %@(%@,%@,%@,%@,%@,%@,%@,%@,%@) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_L1,
                    {kTransferHistory, kFromStationName, kFromStationType, kFromStationLat, kFromStationLon,
                     kToStationName, kToStationType, kToStationLat, kToStationLon, kCityCode}),
               {from.name, from.type(), coordinate(from.pos, 1), coordinate(from.pos, 0), to.name, to.type(),
                coordinate(to.pos, 1), coordinate(to.pos, 0), _cityCode});
}

void FMDBUserData::updateTransferHistoryTimeByFromName(const QString& fromName, const QString& toName)
{
    refreshTime(kTransferHistory, {kFromStationName, kToStationName}, {fromName, toName});
}

QList<std::pair<TransferPoi, TransferPoi>> FMDBUserData::selectTransferHistory()
{
    QList<std::pair<TransferPoi, TransferPoi>> journeys;
    Statement st = _db.prepare(fill("select * from %@ where %@ = ? order by %@ desc, rowid desc"_L1,
                                    {kTransferHistory, kCityCode, kOrderTime}));
    st.bindAll({_cityCode});
    while (st.next()) {
        // Each pair holds the origin first and the destination second, as they were saved.
        journeys.append({pointFromRow(st, kFromStationName, kFromStationType, kFromStationLat, kFromStationLon),
                         pointFromRow(st, kToStationName, kToStationType, kToStationLat, kToStationLon)});
    }
    return journeys;
}

bool FMDBUserData::clearTransferHistory()
{
    // Every city's journeys: the rider clears the history, not one city's part of it.
    return deleteAllDataFromTable(kTransferHistory);
}

bool FMDBUserData::deleteAllDataFromTable(const QString& table)
{
    // The statement is built only from one of the five known table names. Any other text answers
    // false and runs nothing.
    for (QLatin1StringView known :
         {kLineCollection, kLineHistory, kStationHistory, kTransferPoiHistory, kTransferHistory}) {
        if (table == known)
            return _db.exec(fill("delete from %@"_L1, {known}));
    }
    return false;
}

// Chosen journey end points

bool FMDBUserData::insertTransferPoiHistory(const TransferPoi& poi)
{
    // End points are not trimmed, so this list grows with each new name.
    return run(fill("insert into %@(%@, %@, %@, %@, %@) values (?, ?, ?, ?, ?)"_L1,
                    {kTransferPoiHistory, kPoiName, kPoiType, kPoiLat, kPoiLon, kCityCode}),
               {poi.name, poi.type(), coordinate(poi.pos, 1), coordinate(poi.pos, 0), _cityCode});
}

void FMDBUserData::updateTransferPoiHistoryTimeByName(const QString& name)
{
    refreshTime(kTransferPoiHistory, {kPoiName}, {name});
}

bool FMDBUserData::deleteTransferPoiHistoryWithName(const QString& name)
{
    return run(fill("delete from %@ where %@ = ? and %@ = ?"_L1, {kTransferPoiHistory, kPoiName, kCityCode}),
               {name, _cityCode});
}

QList<TransferPoi> FMDBUserData::arrayOfTransferPoiHistory()
{
    QList<TransferPoi> points;
    Statement st = _db.prepare(fill("select * from %@ where %@ = ? order by %@ desc, rowid desc"_L1,
                                    {kTransferPoiHistory, kCityCode, kOrderTime}));
    st.bindAll({_cityCode});
    while (st.next())
        points.append(pointFromRow(st, kPoiName, kPoiType, kPoiLat, kPoiLon));
    return points;
}

void FMDBUserData::dropLineAndStationHistoryTable()
{
    // createTables runs only in the constructor, so after the drop this object's saves to the line
    // and station histories fail until a new object recreates the tables. Dropping a table that is
    // already missing also fails, and both results are ignored.
    _db.exec(fill("drop table %@"_L1, {kLineHistory}));
    _db.exec(fill("drop table %@"_L1, {kStationHistory}));
}

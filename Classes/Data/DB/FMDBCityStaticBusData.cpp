#include "Classes/Data/DB/FMDBCityStaticBusData.h"

#include <QJsonObject>
#include <QStringList>
#include <limits>

#include "Classes/Data/DataContext.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/StringThreeDES.h"
#include "Classes/Data/ToastHook.h"
#include "Platform/Core/AppPaths.h"

// The import and the file itself; the queries are in FMDBCityStaticBusDataQueries.cpp.

namespace {

// Fills each "%@" of a format with the next name, so the table statements read as the file
// format gives them.
QString fill(const char* format, std::initializer_list<const char*> names)
{
    QString out = QString::fromLatin1(format);
    for (const char* name : names)
        out.replace(out.indexOf(QLatin1String("%@")), 2, QLatin1String(name));
    return out;
}

// The name columns are "not null": a group without a name is kept under the empty name
// rather than lost.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString key(const QJsonObject& o, const char* name)
{
    return Json::text(o, QLatin1StringView(name));
}

// A list under `name`: absent and null read as empty; any other value is not a list and the
// document is of the wrong shape.
bool listOf(const QJsonObject& o, const char* name, QJsonArray& out)
{
    const QJsonValue v = o.value(QLatin1StringView(name));
    if (v.isUndefined() || v.isNull()) {
        out = {};
        return true;
    }
    if (!v.isArray())
        return false;
    out = v.toArray();
    return true;
}

bool allObjects(const QJsonArray& items)
{
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            return false;
    }
    return true;
}

// A direction is usable when its stops are objects and its times a list.
bool isDirectionShaped(const QJsonObject& dire)
{
    QJsonArray stops, times;
    return listOf(dire, "stas", stops) && allObjects(stops) && listOf(dire, "time", times);
}

const char* const kInsertLine
    = "insert into t_line (direction, id, name, pinyin, firstTime, lastTime, price, fromid, toid, lineNum) "
      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kInsertLineStation = "insert into t_lineStation (lineId, stationId, stationNO) values (?, ?, ?)";
const char* const kInsertStation = "insert into t_station (id, name, pinyin, lon, lat) values (?, ?, ?, ?, ?)";

const QString kImportFailedToast = QStringLiteral("异常啦＋＋＋＋＋＋＋＋");

}  // namespace

FMDBCityStaticBusData::FMDBCityStaticBusData()
{
    const QString code = DataContext::currentCityCode();
    if (!AppPaths::isSafeFileToken(code))
        return;
    if (!_dbFile.open(AppPaths::documentFile(code)))
        return;
    // Readers on other connections keep reading the last committed data while an import
    // writes; a rollback journal would make them wait for the whole import.
    _dbFile.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    createTables();
}

void FMDBCityStaticBusData::createTables()
{
    // One transaction for the whole layout: a new file is written (and synced) once. A deferred
    // one, so that an object made while an import writes only waits when it has to create.
    Transaction layout(_dbFile);
    _dbFile.exec(fill(
        "create table if not exists %@ (%@ integer not null,%@ text primary key not null, %@ text not "
        "null, %@ text, %@ text, %@ text, %@ text, %@ text, %@ text, %@ integer)",
        {t_line, "direction", "id", "name", "pinyin", "firstTime", "lastTime", "price", "fromid", "toid", "lineNum"}));
    _dbFile.exec(fill("create table if not exists %@ (%@ text not null, %@ text not null, %@ integer not null)",
                      {t_lineStation, "lineId", "stationId", "stationNO"}));
    _dbFile.exec(fill("create table if not exists %@ (%@ text primary key not null, %@ text not null, %@ text, %@ "
                      "text, %@ text)",
                      {t_station, "id", "name", "pinyin", "lon", "lat"}));
    // The stop order of a line, the lines through a station, exact station names and the
    // latitude band of the nearby search would each scan a whole table without these.
    _dbFile.exec(QStringLiteral("create index if not exists t_lineStation_lineId on t_lineStation (lineId, stationNO);"
                                "create index if not exists t_lineStation_stationId on t_lineStation (stationId);"
                                "create index if not exists t_station_name on t_station (name);"
                                "create index if not exists t_station_lat on t_station (cast(lat as real))"));
    layout.commit();
}

Statement& FMDBCityStaticBusData::cached(Statement& slot, const char* sql)
{
    if (!slot.isValid())
        slot = _dbFile.prepare(QString::fromLatin1(sql));
    else
        slot.reset();
    return slot;
}

int FMDBCityStaticBusData::lineNumWithLineName(const QString& name)
{
    if (name.isNull())
        return -1;
    const QStringList pieces = StringThreeDES::getOnlyNum(name);
    const QString first = pieces.isEmpty() ? QString() : pieces.first();
    if (first.isEmpty())
        return 0;
    // Digits only: the one way to fail is a number too long, which saturates.
    bool ok = false;
    const qint64 n = first.toLongLong(&ok);
    return ok ? int(qMin<qint64>(n, std::numeric_limits<int>::max())) : std::numeric_limits<int>::max();
}

bool FMDBCityStaticBusData::insertLineData(const BaseCityBusLine& line)
{
    if (refused())
        return false;
    const bool inImport = _dbFile.inTransaction();
    const qsizetype stops = line.stations.size();
    // The first and last stop are stored with the row itself; a direction with a single stop
    // has a first station and no last one.
    Statement& row = cached(_insertLine, kInsertLine);
    row.bindAll({line.direType, line._id, notNull(line.name), line.pinyin, line.firstTime, line.lastTime, line.price,
                 stops > 0 ? line.stations.first() : QString(), stops > 1 ? line.stations.last() : QString(),
                 lineNumWithLineName(line.name)});
    if (!row.exec())
        return false;  // e.g. a direction id already stored: its stops are not stored either
    Statement& stop = cached(_insertLineStation, kInsertLineStation);
    for (qsizetype i = 0; i < stops; ++i) {
        stop.reset();
        stop.bindAll({line._id, line.stations.at(i), int(i)});
        // A stop that fails is skipped, unless its failure ended the import's transaction.
        if (!stop.exec() && inImport && !_dbFile.inTransaction())
            return false;
    }
    return true;
}

bool FMDBCityStaticBusData::insertSingleStation(const StationTypePos& station)
{
    if (refused())
        return false;
    Statement& row = cached(_insertStation, kInsertStation);
    row.bindAll({station._id, notNull(station.name), station.pinyin, station.lon, station.lat});
    return row.exec();  // a station id that comes twice keeps its first row
}

template <class Groups>
bool FMDBCityStaticBusData::importLines(const Groups& lines)
{
    if (refused())
        return false;
    const bool ok = beginImport() && replaceLines(lines);
    return finishImport(ok);
}

template <class Groups>
bool FMDBCityStaticBusData::importStations(const Groups& stations)
{
    if (refused())
        return false;
    const bool ok = beginImport() && replaceStations(stations);
    if (!ok)
        ToastHook::postToMainThread(kImportFailedToast);
    return finishImport(ok);
}

template <class Groups>
bool FMDBCityStaticBusData::replaceLines(const Groups& lines)
{
    if (!deleteAllData4Table(QLatin1String(t_line)) || !deleteAllData4Table(QLatin1String(t_lineStation)))
        return false;
    for (qsizetype g = 0; g < lines.size(); ++g) {
        const QJsonValue groupValue = lines.at(g);
        QJsonArray dires;
        if (!groupValue.isObject() || !listOf(groupValue.toObject(), "dires", dires))
            return false;
        const QJsonObject group = groupValue.toObject();
        const QString name = key(group, "n");
        const QString type = key(group, "t");
        const QString pinyin = key(group, "py");
        for (const QJsonValue& direValue : dires) {
            if (!direValue.isObject() || !isDirectionShaped(direValue.toObject()))
                return false;
            // A single row may fail (a duplicate id) and is skipped; a failure that ended the
            // transaction itself must not let the rest be written outside it.
            if (!insertLineData(BaseCityBusLine::initWithLineName(name, type, pinyin, direValue.toObject()))
                && !_dbFile.inTransaction())
                return false;
        }
    }
    return true;
}

template <class Groups>
bool FMDBCityStaticBusData::replaceStations(const Groups& stations)
{
    if (!deleteAllData4Table(QLatin1String(t_station)))
        return false;
    for (qsizetype g = 0; g < stations.size(); ++g) {
        const QJsonValue groupValue = stations.at(g);
        QJsonArray stops;
        if (!groupValue.isObject() || !listOf(groupValue.toObject(), "stas", stops))
            return false;
        const QJsonObject group = groupValue.toObject();
        const QString name = key(group, "n");
        const QString type = key(group, "t");
        const QString pinyin = key(group, "py");
        for (const QJsonValue& stop : stops) {
            // A position that is not a list is a document of the wrong shape, as a stop that
            // is not an object is: the whole group goes back.
            QJsonArray gps;
            if (!stop.isObject() || !listOf(stop.toObject(), "gps", gps))
                return false;
            if (!insertSingleStation(StationTypePos::initWithName(name, type, pinyin, stop.toObject()))
                && !_dbFile.inTransaction())
                return false;
        }
    }
    return true;
}

bool FMDBCityStaticBusData::insertAllLineStationData(const QJsonArray& lines)
{
    return importLines(lines);
}

bool FMDBCityStaticBusData::insertAllLineStationData(const StaticDataGroups& lines)
{
    return importLines(lines);
}

bool FMDBCityStaticBusData::insertAllStationData(const QJsonArray& stations)
{
    return importStations(stations);
}

bool FMDBCityStaticBusData::insertAllStationData(const StaticDataGroups& stations)
{
    return importStations(stations);
}

bool FMDBCityStaticBusData::insertAllData(const StaticDataGroups& lines, const StaticDataGroups& stations)
{
    if (refused())
        return false;
    if (!beginImport() || !replaceLines(lines))
        return finishImport(false);
    // As on its own: only a station group that fails tells the rider.
    const bool ok = replaceStations(stations);
    if (!ok)
        ToastHook::postToMainThread(kImportFailedToast);
    return finishImport(ok);
}

bool FMDBCityStaticBusData::beginImport()
{
    // What earlier commits left in the write-ahead log (on a new file, its tables) goes into
    // the file first, while the disk has room for it. Otherwise a failed import could not empty
    // the log after it: that would need those pages copied into the file, and the disk they
    // need is held by the failed import's own rows in the log.
    _dbFile.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return _dbFile.begin(Database::TransactionKind::Immediate);
}

bool FMDBCityStaticBusData::finishImport(bool ok)
{
    if (ok && _dbFile.commit())
        return true;
    // A failed commit has already rolled back; rolling back a transaction that is gone is
    // harmless.
    if (_dbFile.inTransaction())
        _dbFile.rollback();
    _isRollBack = true;
    // The rolled-back rows stay in the write-ahead log, as large as the whole city, until a
    // later commit reuses it: on a full disk that is the space the rider lacks. The log is
    // emptied now (readers still on it are waited for, as any writer waits).
    _dbFile.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return false;
}

bool FMDBCityStaticBusData::isHaveData()
{
    Statement count = _dbFile.prepare(QStringLiteral("select count(*) from t_line"));
    return count.next() && count.int64Value(0) > 0;
}

bool FMDBCityStaticBusData::deleteAllData4Table(const QString& table)
{
    // Only the file's own tables: the name becomes part of the statement.
    for (const char* known : {t_line, t_lineStation, t_station}) {
        if (table == QLatin1String(known))
            return _dbFile.exec(QStringLiteral("delete from %1").arg(table));
    }
    return false;
}

void FMDBCityStaticBusData::deletedAllData()
{
    deleteAllData4Table(QLatin1String(t_line));
    deleteAllData4Table(QLatin1String(t_station));
    deleteAllData4Table(QLatin1String(t_lineStation));
}

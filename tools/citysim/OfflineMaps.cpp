/*
 * Builds and serves MBTiles packages for a two-entry catalogue. cities() makes the catalogue once,
 * from the geography. package() looks a city up and, under a lock, returns a cached package or has
 * build() write one. build() names the file after fingerprint(), writes it through a ".part" file
 * filled by writeTiles(), and reads the finished file back whole.
 */
#include "tools/citysim/OfflineMaps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

#include "Platform/Db/Database.h"
#include "tools/citysim/TileRenderer.h"

namespace citysim {
namespace {

// Feeds both the package metadata and the fingerprint, so changes past six decimals do not count.
QString boundsText(const GeoBounds& b)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(b.minLon, 0, 'f', 6)
        .arg(b.minLat, 0, 'f', 6)
        .arg(b.maxLon, 0, 'f', 6)
        .arg(b.maxLat, 0, 'f', 6);
}

bool writeTiles(Database& db, const OfflineCity& city, const TileRenderer& tiles)
{
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "INSERT INTO tiles (zoom_level, tile_column, tile_row, tile_data) VALUES (?1, ?2, ?3, ?4)";
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    // Tile y grows southward, so the smallest y comes from maxLat. The first failed insert ends
    // all three loops, and the statement is finalized either way.
    for (int z = city.minZoom; ok && z <= city.maxZoom; ++z) {
        const int x0 = mercator::tileX(city.bounds.minLon, z);
        const int x1 = mercator::tileX(city.bounds.maxLon, z);
        const int y0 = mercator::tileY(city.bounds.maxLat, z);
        const int y1 = mercator::tileY(city.bounds.minLat, z);
        for (int y = y0; ok && y <= y1; ++y) {
            for (int x = x0; ok && x <= x1; ++x) {
                const QByteArray png = tiles.tile(z, x, y).png;
                sqlite3_reset(stmt);
                sqlite3_bind_int(stmt, 1, z);
                sqlite3_bind_int(stmt, 2, x);
                // Example: at zoom 10, tile y 300 is stored as row 1023 − 300 = 723.
                sqlite3_bind_int(stmt, 3, (1 << z) - 1 - y);  // rows count from the south
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since png is gone on the next
                // pass.
                sqlite3_bind_blob(stmt, 4, png.constData(), int(png.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(stmt) == SQLITE_DONE;
            }
        }
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace

// A maxZoom below minZoom is raised to it, so each city spans at least one zoom.
OfflineMaps::OfflineMaps(const City& city, const TileRenderer& tiles, const QString& folder, int minZoom, int maxZoom)
    : _city(city), _minZoom(minZoom), _maxZoom(std::max(minZoom, maxZoom)), _tiles(tiles), _folder(folder)
{
}

const QList<OfflineCity>& OfflineMaps::cities() const
{
    // Filled once, even with concurrent callers. _cities never changes afterwards, which keeps the
    // pointers from city() valid.
    std::call_once(_catalogueOnce, [this] {
        const Geography& geo = _city.geography();
        const GeoBounds home = geo.urban.bounds;
        _cities.append({1001, geo.cityName, home, _minZoom, _maxZoom});
        // A small county in the hills west of the city, so that a catalogue holds more than one.
        const double w = (home.maxLon - home.minLon) * 0.25;
        const double h = (home.maxLat - home.minLat) * 0.25;
        const GeoBounds county{home.minLon - 4 * w, home.minLat + h, home.minLon - 2.5 * w, home.minLat + 2.5 * h};
        _cities.append({1002, QStringLiteral("岚溪县"), county, _minZoom, std::min(_maxZoom, _minZoom + 2)});
    });
    return _cities;
}

const OfflineCity* OfflineMaps::city(int id) const
{
    for (const OfflineCity& c : cities()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

int OfflineMaps::tileCount(const OfflineCity& city)
{
    int count = 0;
    // Walks the same tile ranges as writeTiles. Example: x 840..842 and y 440..441 at one zoom
    // make 3 × 2 = 6 tiles.
    for (int z = city.minZoom; z <= city.maxZoom; ++z) {
        count += (mercator::tileX(city.bounds.maxLon, z) - mercator::tileX(city.bounds.minLon, z) + 1)
            * (mercator::tileY(city.bounds.minLat, z) - mercator::tileY(city.bounds.maxLat, z) + 1);
    }
    return count;
}

QString OfflineMaps::fingerprint(const OfflineCity& city) const
{
    const Geography& geo = _city.geography();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Hashed: style version, id, bounds text, zoom range, street node positions at seven decimals,
    // and street and station names. Only the first 12 hex digits of the SHA-1 are kept.
    hash.addData(QByteArray::number(TileRenderer::kStyleVersion));
    hash.addData(QByteArray::number(city.id));
    hash.addData(boundsText(city.bounds).toUtf8());
    hash.addData(QByteArray::number(city.minZoom) + '-' + QByteArray::number(city.maxZoom));
    // The map itself: every street and station position goes in.
    for (const StreetNode& n : geo.nodes)
        hash.addData(QByteArray::number(n.pos.lon, 'f', 7) + QByteArray::number(n.pos.lat, 'f', 7));
    for (const Street& s : geo.streets)
        hash.addData(s.name.toUtf8());
    for (const StationDot& s : geo.stations)
        hash.addData(s.name.toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(12));
}

std::shared_ptr<const OfflinePackage> OfflineMaps::package(int id)
{
    const OfflineCity* c = city(id);
    if (!c)
        return nullptr;
    // The lock is held through build(), so packages are written one at a time, and a later caller
    // for the same id finds it cached. A failed build is not cached, so the next call tries again.
    std::lock_guard lock(_mutex);
    auto it = _built.find(id);
    if (it != _built.end())
        return *it;
    auto made = build(*c);
    if (made)
        _built.insert(id, made);
    return made;
}

std::shared_ptr<const OfflinePackage> OfflineMaps::build(const OfflineCity& city) const
{
    if (_folder.isEmpty() || !QDir().mkpath(_folder))
        return nullptr;
    const QString version = fingerprint(city);
    const QString path = QDir(_folder).filePath(QStringLiteral("%1-%2.mbtiles").arg(city.id).arg(version));
    // A file under the final name is reused without reading its contents, so only a committed
    // build is renamed from ".part" to it. The braces close the database before the rename.
    if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        {
            Database db;
            if (!db.open(part))
                return nullptr;
            const bool ok = db.exec(QStringLiteral("PRAGMA journal_mode=OFF"))
                && db.exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT);"
                                          "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, "
                                          "tile_row INTEGER, tile_data BLOB);"
                                          "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);"))
                && db.begin();
            if (!ok)
                return nullptr;
            const GeoBounds& b = city.bounds;
            // The center zoom is the integer mean: zooms 10 and 15 give 12.
            const QList<std::pair<QString, QString>> metadata{
                {QStringLiteral("name"), city.name},
                {QStringLiteral("format"), QStringLiteral("png")},
                {QStringLiteral("type"), QStringLiteral("baselayer")},
                {QStringLiteral("version"), version},
                {QStringLiteral("description"), city.name + QStringLiteral("离线地图")},
                {QStringLiteral("bounds"), boundsText(b)},
                {QStringLiteral("center"), QStringLiteral("%1,%2,%3")
                                               .arg((b.minLon + b.maxLon) / 2, 0, 'f', 6)
                                               .arg((b.minLat + b.maxLat) / 2, 0, 'f', 6)
                                               .arg((city.minZoom + city.maxZoom) / 2)},
                {QStringLiteral("minzoom"), QString::number(city.minZoom)},
                {QStringLiteral("maxzoom"), QString::number(city.maxZoom)},
            };
            bool written = true;
            for (const auto& [name, value] : metadata)
                written = written && db.exec(QStringLiteral("INSERT INTO metadata (name, value) VALUES (?1, ?2)"), {name, value});
            // On any failure the half-written file is removed, so the next attempt starts over.
            if (!written || !writeTiles(db, city, _tiles) || !db.commit()) {
                db.close();
                QFile::remove(part);
                return nullptr;
            }
        }
        if (!QFile::rename(part, path)) {
            QFile::remove(part);
            return nullptr;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The package holds the whole file in memory, together with its SHA-256.
    auto package = std::make_shared<OfflinePackage>();
    package->bytes = file.readAll();
    package->sha256 = QString::fromLatin1(QCryptographicHash::hash(package->bytes, QCryptographicHash::Sha256).toHex());
    package->version = version;
    package->path = path;
    return package;
}

}  // namespace citysim

/*
 * Checks and reads MBTiles files through the app's SQLite Database wrapper. check opens a file in
 * a temporary read-only connection and runs the structural checks. open runs the same checks on
 * the member connection under the mutex, then records the path and the tiles' zoom range, which
 * tileData uses to skip lookups outside it. tileData and metadata take the same mutex, so threads
 * can share one package.
 */
#include "Platform/Map/MBTilesPackage.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

namespace {

// Always returns false, so callers can write return fail(...). The error text is optional.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Opens without creating: a package that is not on disk must not appear as an empty file.
bool openExisting(Database& db, const QString& path)
{
    const QFileInfo info(path);
    // Missing files, empty files and directories are refused before opening; query_only then makes
    // the connection refuse writes.
    return info.isFile() && info.size() > 0 && db.open(path) && db.exec(QStringLiteral("PRAGMA query_only = 1"));
}

bool checkOpen(Database& db, QString* error)
{
    // Reading sqlite_master fails on a file that is not SQLite, which makes this the first test.
    Statement header = db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!header.isValid() || !header.next())
        return fail(error, QStringLiteral("not an SQLite file"));
    if (!db.tableExists(QStringLiteral("metadata")) || !db.tableExists(QStringLiteral("tiles")))
        return fail(error, QStringLiteral("tables missing"));
    for (const char* column : {"zoom_level", "tile_column", "tile_row", "tile_data"})
        if (!db.columnExists(QStringLiteral("tiles"), QString::fromLatin1(column)))
            return fail(error, QStringLiteral("tiles column missing"));
    Statement format = db.prepare(QStringLiteral("SELECT value FROM metadata WHERE name = 'format'"));
    if (!format.isValid())
        return fail(error, QStringLiteral("metadata unreadable"));
    // A package with no format entry passes. Only a format other than png, compared without regard
    // to case, is refused.
    if (format.next() && format.text(0).compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        return fail(error, QStringLiteral("tiles are not PNG"));
    Statement integrity = db.prepare(QStringLiteral("PRAGMA quick_check"));
    // quick_check returns the single row ok for a sound file; any other answer counts as damage.
    if (!integrity.isValid() || !integrity.next() || integrity.text(0) != QStringLiteral("ok"))
        return fail(error, QStringLiteral("damaged file"));
    return true;
}

}  // namespace

bool MBTilesPackage::check(const QString& path, QString* error)
{
    Database db;
    if (!openExisting(db, path))
        return fail(error, QStringLiteral("cannot open"));
    return checkOpen(db, error);
}

bool MBTilesPackage::open(const QString& path, QString* error)
{
    std::lock_guard lock(_mutex);
    // Any earlier file is closed first, so a failed open leaves nothing open.
    _db.close();
    if (!openExisting(_db, path)) {
        _db.close();
        return fail(error, QStringLiteral("cannot open"));
    }
    if (!checkOpen(_db, error)) {
        _db.close();
        return false;
    }
    _path = path;
    Statement zooms = _db.prepare(QStringLiteral("SELECT min(zoom_level), max(zoom_level) FROM tiles"));
    if (zooms.next()) {
        _minZoom = zooms.intValue(0);
        _maxZoom = zooms.intValue(1);
    }
    return true;
}

QByteArray MBTilesPackage::tileData(const TileId& tile)
{
    std::lock_guard lock(_mutex);
    // Zoom levels outside the package's range return empty without a query.
    if (!_db.isOpen() || !tile.isValid() || tile.z < _minZoom || tile.z > _maxZoom)
        return {};
    Statement s = _db.prepare(
        QStringLiteral("SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3"));
    if (!s.isValid() || !s.bindAll({tile.z, tile.x, tile.tmsRow()}) || !s.next())
        return {};
    const void* blob = sqlite3_column_blob(s.handle(), 0);
    const int size = sqlite3_column_bytes(s.handle(), 0);
    // The blob pointer is valid only while the statement is on this row, so the bytes are copied
    // out.
    return blob && size > 0 ? QByteArray(static_cast<const char*>(blob), size) : QByteArray();
}

QString MBTilesPackage::metadata(const QString& name)
{
    std::lock_guard lock(_mutex);
    if (!_db.isOpen())
        return {};
    Statement s = _db.prepare(QStringLiteral("SELECT value FROM metadata WHERE name = ?1"));
    return s.isValid() && s.bindAll({name}) && s.next() ? s.text(0) : QString();
}

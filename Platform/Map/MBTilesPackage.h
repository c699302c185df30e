#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>

#include "Platform/Db/Database.h"
#include "Platform/Map/Mercator.h"

// An offline map package: an MBTiles file (SQLite with the tables "metadata" and "tiles", rows
// counted from the south). Read-only; one connection behind a lock, so the tile loader's worker
// threads may read it.
class MBTilesPackage {
public:
    MBTilesPackage() = default;
    MBTilesPackage(const MBTilesPackage&) = delete;
    MBTilesPackage& operator=(const MBTilesPackage&) = delete;

    // Opens an existing file that passes check(); false (and nothing open) otherwise.
    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const { return _db.isOpen(); }
    QString path() const { return _path; }

    // The tile's PNG bytes, or empty when the package does not hold it.
    QByteArray tileData(const TileId& tile);
    QString metadata(const QString& name);
    int minZoom() const { return _minZoom; }
    int maxZoom() const { return _maxZoom; }

    // Whether the file is a package this kit can show: an SQLite file with both tables, the
    // tiles' columns and PNG tiles.
    static bool check(const QString& path, QString* error = nullptr);

private:
    std::mutex _mutex;
    Database _db;
    QString _path;
    int _minZoom = 0;
    int _maxZoom = 0;
};

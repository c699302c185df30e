#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <list>
#include <mutex>

#include "Platform/Map/Mercator.h"

// Tiles fetched from the network, kept as files in one folder of the app's data and capped in
// size: the least recently used go first. Thread-safe (the tile loader reads and writes it on
// worker threads). Files are named by their numbers only ("z_x_y.png"), so nothing from a server
// becomes part of a path.
class DiskTileCache {
public:
    static constexpr qint64 kDefaultCapacityBytes = 64ll * 1024 * 1024;

    // The folder is created when missing; what it holds is taken over, the oldest used first.
    explicit DiskTileCache(const QString& folder, qint64 capacityBytes = kDefaultCapacityBytes);

    // The folder of the app's data for the shared cache.
    static QString defaultFolder();

    QByteArray read(const TileId& tile);
    bool contains(const TileId& tile) const;
    void write(const TileId& tile, const QByteArray& data);
    void clear();

    qint64 sizeBytes() const;
    int count() const;
    qint64 capacityBytes() const { return _capacity; }
    QString folder() const { return _folder; }

private:
    QString fileOf(const TileId& tile) const;
    void touchLocked(const TileId& tile);
    void evictLocked();

    struct Entry {
        qint64 size = 0;
        std::list<TileId>::iterator position;  // in _lru, most recent at the front
    };

    mutable std::mutex _mutex;
    QString _folder;
    qint64 _capacity;
    qint64 _size = 0;
    std::list<TileId> _lru;
    QHash<TileId, Entry> _entries;
};

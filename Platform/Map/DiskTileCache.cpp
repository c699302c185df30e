/*
 * Keeps map tiles as PNG files in one folder, indexed in memory and capped in bytes. _entries maps
 * a tile to its size and its node in _lru, whose front is the most recently used. The constructor
 * rebuilds the index from the files' modification times; read moves a tile to the front and
 * refreshes that time so the order outlives a restart. write saves through QSaveFile, then
 * evictLocked drops tiles from the back until the total fits. Public methods take _mutex, and the
 * *Locked helpers expect it held.
 */
#include "Platform/Map/DiskTileCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "Platform/Core/AppPaths.h"

DiskTileCache::DiskTileCache(const QString& folder, qint64 capacityBytes)
    : _folder(folder), _capacity(std::max<qint64>(0, capacityBytes))
{
    QDir().mkpath(_folder);
    // Field widths keep each captured number within int.
    static const QRegularExpression name(QStringLiteral("^(\\d{1,2})_(\\d{1,9})_(\\d{1,9})\\.png$"));
    // Newest first, so push_back leaves the oldest file at the back, next to be evicted.
    QFileInfoList files = QDir(_folder).entryInfoList(QDir::Files, QDir::Time);  // newest first
    std::lock_guard lock(_mutex);
    for (const QFileInfo& file : files) {
        const auto m = name.match(file.fileName());
        const TileId tile{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
        if (!m.hasMatch() || !tile.isValid()) {
            QFile::remove(file.filePath());  // a half-written file or something not ours
            continue;
        }
        _lru.push_back(tile);
        _entries.insert(tile, Entry{file.size(), std::prev(_lru.end())});
        _size += file.size();
    }
    // The folder may hold more than the capacity allows, for instance after the cap was lowered.
    evictLocked();
}

QString DiskTileCache::defaultFolder()
{
    return AppPaths::libraryFile(QStringLiteral("MapTiles"));
}

QString DiskTileCache::fileOf(const TileId& t) const
{
    return _folder + QStringLiteral("/%1_%2_%3.png").arg(t.z).arg(t.x).arg(t.y);
}

void DiskTileCache::touchLocked(const TileId& tile)
{
    auto it = _entries.find(tile);
    if (it == _entries.end())
        return;
    // splice relinks the node, so the iterators held by other entries stay valid.
    _lru.splice(_lru.begin(), _lru, it->position);
    it->position = _lru.begin();
}

QByteArray DiskTileCache::read(const TileId& tile)
{
    std::lock_guard lock(_mutex);
    if (!_entries.contains(tile))
        return {};
    QFile file(fileOf(tile));
    // A vanished or unreadable file loses its entry, so contains turns false and write can store
    // it again.
    if (!file.open(QIODevice::ReadOnly)) {
        _size -= _entries.value(tile).size;
        _lru.erase(_entries.value(tile).position);
        _entries.remove(tile);
        return {};
    }
    touchLocked(tile);
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return file.readAll();
}

bool DiskTileCache::contains(const TileId& tile) const
{
    std::lock_guard lock(_mutex);
    return _entries.contains(tile);
}

void DiskTileCache::write(const TileId& tile, const QByteArray& data)
{
    // A tile bigger than the whole capacity is refused rather than flushing everything else out.
    if (!tile.isValid() || data.isEmpty() || data.size() > _capacity)
        return;
    std::lock_guard lock(_mutex);
    QSaveFile file(fileOf(tile));
    // QSaveFile replaces the file only on commit; on failure the index and any old file stay as
    // they were.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return;
    if (auto it = _entries.find(tile); it != _entries.end()) {
        // The old size comes off first so a rewritten tile is counted once.
        _size -= it->size;
        it->size = data.size();
        touchLocked(tile);
    } else {
        _lru.push_front(tile);
        _entries.insert(tile, Entry{data.size(), _lru.begin()});
    }
    _size += data.size();
    evictLocked();
}

void DiskTileCache::evictLocked()
{
    // Since a stored tile never exceeds the capacity, the loop stops before reaching the one just
    // written at the front.
    while (_size > _capacity && !_lru.empty()) {
        const TileId oldest = _lru.back();
        _lru.pop_back();
        _size -= _entries.value(oldest).size;
        _entries.remove(oldest);
        QFile::remove(fileOf(oldest));
    }
}

void DiskTileCache::clear()
{
    std::lock_guard lock(_mutex);
    // Only indexed files are removed.
    for (const TileId& t : _lru)
        QFile::remove(fileOf(t));
    _lru.clear();
    _entries.clear();
    _size = 0;
}

qint64 DiskTileCache::sizeBytes() const
{
    std::lock_guard lock(_mutex);
    return _size;
}

int DiskTileCache::count() const
{
    std::lock_guard lock(_mutex);
    return int(_entries.size());
}

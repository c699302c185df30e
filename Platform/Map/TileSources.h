#pragma once

#include <QList>
#include <QUrl>
#include <memory>
#include <mutex>

#include "Platform/Map/DiskTileCache.h"
#include "Platform/Map/MBTilesPackage.h"

// Where tiles come from, in order: the offline packages on the phone, the disk cache, the
// network. One set for the process (every map view shares it); tests put their own in place.
// Thread-safe: the tile loader reads it from worker threads.
class TileSources {
public:
    TileSources() = default;
    TileSources(QUrl networkBase, std::shared_ptr<DiskTileCache> cache)
        : _networkBase(std::move(networkBase)), _cache(std::move(cache))
    {
    }

    // The process's sources: the map server from Config and the cache in the app's data, made on
    // first use.
    static std::shared_ptr<TileSources> shared();
    // Puts other sources in place (tests, benchmarks); nullptr goes back to the default.
    static void setShared(std::shared_ptr<TileSources> sources);

    // Packages are added only once complete and checked (the offline map manager does that).
    void addPackage(int id, std::shared_ptr<MBTilesPackage> package);
    void removePackage(int id);
    QList<std::shared_ptr<MBTilesPackage>> packages() const;

    QUrl networkBase() const;
    void setNetworkBase(const QUrl& base);
    std::shared_ptr<DiskTileCache> cache() const;
    // The highest tile zoom the network serves.
    static constexpr int kMaxTileZoom = 19;

private:
    mutable std::mutex _mutex;
    QUrl _networkBase;
    std::shared_ptr<DiskTileCache> _cache;
    QList<std::pair<int, std::shared_ptr<MBTilesPackage>>> _packages;
};

/*
 * Holds the process-wide TileSources behind a file-level mutex, and guards each instance's
 * packages, network base and cache with the instance's own mutex. shared() builds the default on
 * its first call from MapEndpoints::baseUrl() and a DiskTileCache in its default folder.
 * setShared() replaces that default, and a null replacement makes the next shared() build a fresh
 * one.
 */
#include "Platform/Map/TileSources.h"

#include "Platform/Map/MapEndpoints.h"

namespace {
std::mutex sharedMutex;
std::shared_ptr<TileSources> sharedSources;
}  // namespace

std::shared_ptr<TileSources> TileSources::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedSources)
        sharedSources = std::make_shared<TileSources>(MapEndpoints::baseUrl(),
                                                      std::make_shared<DiskTileCache>(DiskTileCache::defaultFolder()));
    return sharedSources;
}

void TileSources::setShared(std::shared_ptr<TileSources> sources)
{
    std::lock_guard lock(sharedMutex);
    sharedSources = std::move(sources);
}

void TileSources::addPackage(int id, std::shared_ptr<MBTilesPackage> package)
{
    std::lock_guard lock(_mutex);
    // Re-adding an id replaces the package where it sits. For example, adding id 3 to
    // [(3,a),(5,b)] gives [(3,new),(5,b)], so ids stay unique and the order is kept.
    for (auto& entry : _packages) {
        if (entry.first == id) {
            entry.second = std::move(package);
            return;
        }
    }
    _packages.append({id, std::move(package)});
}

void TileSources::removePackage(int id)
{
    std::lock_guard lock(_mutex);
    _packages.removeIf([id](const auto& entry) { return entry.first == id; });
}

QList<std::shared_ptr<MBTilesPackage>> TileSources::packages() const
{
    std::lock_guard lock(_mutex);
    // Copies the pointers under the lock, so the caller walks its own list while other threads add
    // or remove packages.
    QList<std::shared_ptr<MBTilesPackage>> out;
    for (const auto& entry : _packages)
        out.append(entry.second);
    return out;
}

QUrl TileSources::networkBase() const
{
    std::lock_guard lock(_mutex);
    return _networkBase;
}

void TileSources::setNetworkBase(const QUrl& base)
{
    std::lock_guard lock(_mutex);
    _networkBase = base;
}

std::shared_ptr<DiskTileCache> TileSources::cache() const
{
    std::lock_guard lock(_mutex);
    return _cache;
}

/*
 * Loads map tiles for one view in stages: each wanted tile first goes to a worker that reads the
 * offline packages and then the disk cache, and on a miss joins a network queue drained at most
 * kMaxInFlight requests at a time. Network bytes are decoded, and cached on disk, on a worker too.
 * Results come back to the main thread, go into a cost-limited memory cache and are announced
 * through onTileReady. _localJobs, _networkQueue and _inFlight keep a tile from being asked for
 * twice, and _failed holds failure times so that the retry timer replays setWantedTiles once a
 * wait ends.
 */
#include "Platform/Map/TileLoader.h"

#include <QPointer>
#include <algorithm>
#include <atomic>

#include "Platform/Core/Dispatch.h"
#include "Platform/Map/MapEndpoints.h"
#include "Platform/Map/TileSources.h"

namespace {
// Passed to localDone as a plain int; Missing is 0.
enum Source { FromPackage = 1, FromDisk = 2, Missing = 0 };
constexpr qint64 kMaxTileBytes = 1024 * 1024;
// Shared by all loaders, so setRetryAfterMs changes the wait for every one of them.
std::atomic<qint64> retryAfterMs{TileLoader::kRetryAfterMs};
}  // namespace

TileLoader::TileLoader(std::shared_ptr<TileSources> sources, HttpClient* client)
    : _sources(sources ? std::move(sources) : TileSources::shared()), _client(client ? client : &HttpClient::mapKit())
{
    // Cost is counted in KiB, so the budget is 49152; a decoded 256 × 256 tile of 4 bytes a pixel
    // costs 256, about 192 tiles.
    _memory.setMaxCost(int(kMemoryBudgetBytes / 1024));
    _clock.start();
    _retryTimer.setSingleShot(true);
    // Replaying the last list asks again for the tiles whose wait has ended.
    connect(&_retryTimer, &QTimer::timeout, this, [this] { setWantedTiles(_wantedInOrder); });
}

void TileLoader::setRetryAfterMs(qint64 ms)
{
    retryAfterMs = ms;
}

bool TileLoader::hasFailed(const TileId& tile) const
{
    auto it = _failed.find(tile);
    // Failed at 10 000 ms with the default 30 000 wait, a tile counts as failed until the clock
    // passes 40 000.
    return it != _failed.end() && _clock.elapsed() - it.value() < retryAfterMs;
}

void TileLoader::scheduleRetry()
{
    // Finds the earliest failure among wanted tiles still waiting. The timer fires 5 ms after that
    // wait ends: failed at 10 000, now 25 000, wait 30 000 gives 15 005 ms, clamped to at most a
    // day.
    qint64 due = -1;
    // Only tiles still waiting: one whose wait is over is being fetched again already.
    for (const TileId& t : std::as_const(_wanted)) {
        if (hasFailed(t) && (due < 0 || _failed.value(t) < due))
            due = _failed.value(t);
    }
    if (due < 0) {
        _retryTimer.stop();
        return;
    }
    // A little past the due time, so that the tile no longer counts as failed when it fires.
    _retryTimer.start(int(std::clamp<qint64>(due + retryAfterMs - _clock.elapsed() + 5, 0, 24 * 3600 * 1000)));
}

TileLoader::~TileLoader()
{
    for (HttpClient::RequestId id : std::as_const(_inFlight))
        _client->cancel(id);
}

QImage TileLoader::decodeTile(const QByteArray& data)
{
    QImage image;
    // Empty or non-PNG bytes give a null image, as does any size but 256 × 256.
    if (data.isEmpty() || !image.loadFromData(data, "PNG"))
        return {};
    if (image.width() != int(Mercator::kTileSize) || image.height() != int(Mercator::kTileSize))
        return {};
    // An opaque tile is kept without alpha: the painter then copies it instead of blending it.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

const QImage* TileLoader::image(const TileId& tile) const
{
    // QCache moves a tile it finds to the front, so it is evicted last; any later insert may evict
    // and delete the image.
    return _memory.object(tile);
}

void TileLoader::insertImage(const TileId& tile, const QImage& image)
{
    store(tile, image);
}

void TileLoader::store(const TileId& tile, const QImage& image)
{
    // The cache owns the copy and deletes it when it evicts or replaces it.
    _memory.insert(tile, new QImage(image), int(image.sizeInBytes() / 1024));
}

void TileLoader::setWantedTiles(const QList<TileId>& tiles)
{
    // The order is kept for the retry timer, which replays the same list.
    _wantedInOrder = tiles;
    _wanted = QSet<TileId>(tiles.begin(), tiles.end());
    _networkQueue.removeIf([this](const TileId& t) { return !_wanted.contains(t); });
    for (auto it = _inFlight.begin(); it != _inFlight.end();) {
        if (_wanted.contains(it.key())) {
            ++it;
            continue;
        }
        _client->cancel(it.value());
        ++_counters.networkCancelled;
        it = _inFlight.erase(it);
    }
    for (const TileId& t : tiles) {
        // Skips invalid tiles and any tile already in memory, waiting out a failure or at some
        // stage of loading, so each tile has at most one job.
        if (!t.isValid() || _memory.contains(t) || hasFailed(t) || _localJobs.contains(t) || _inFlight.contains(t)
            || _networkQueue.contains(t))
            continue;
        // Every new tile tries the local sources first; the network comes only after a miss in
        // localDone.
        startLocal(t);
    }
    // Starts requests in the slots the cancellations freed, then re-arms or stops the retry timer
    // for the new list.
    pumpNetwork();
    scheduleRetry();
}

void TileLoader::startLocal(const TileId& tile)
{
    // Marked before the worker runs, so a repeated setWantedTiles does not start the same read
    // again.
    _localJobs.insert(tile);
    QPointer<TileLoader> self(this);
    std::shared_ptr<TileSources> sources = _sources;
    Dispatch::toWorkerPool([self, sources, tile] {
        QImage image;
        int source = Missing;
        // Packages are tried in order and the first with bytes wins; if those bytes do not decode,
        // the disk cache is skipped and the tile goes to the network.
        for (const auto& package : sources->packages()) {
            const QByteArray data = package->tileData(tile);
            if (!data.isEmpty()) {
                image = decodeTile(data);
                source = FromPackage;
                break;
            }
        }
        if (source == Missing) {
            if (auto cache = sources->cache()) {
                const QByteArray data = cache->read(tile);
                if (!data.isEmpty()) {
                    image = decodeTile(data);
                    source = FromDisk;
                }
            }
        }
        // The guarded pointer drops the result if the loader was destroyed in the meantime.
        Dispatch::toMainThread([self, tile, image, source] {
            if (self)
                self->localDone(tile, image, source);
        });
    });
}

void TileLoader::localDone(const TileId& tile, const QImage& image, int source)
{
    _localJobs.remove(tile);
    // A found tile is stored even if it left the view meanwhile, since the work is done.
    if (source != Missing && !image.isNull()) {
        ++_counters.decodes;
        ++(source == FromPackage ? _counters.packageHits : _counters.diskHits);
        store(tile, image);
        if (onTileReady)
            onTileReady(tile);
        return;
    }
    // A local miss for a tile no longer wanted is not fetched.
    if (!_wanted.contains(tile))
        return;
    // With no network base, a local miss fails at once.
    if (_sources->networkBase().isEmpty()) {
        failed(tile);
        return;
    }
    _networkQueue.append(tile);
    pumpNetwork();
}

void TileLoader::pumpNetwork()
{
    const QUrl base = _sources->networkBase();
    while (_inFlight.size() < kMaxInFlight && !_networkQueue.isEmpty()) {
        const TileId tile = _networkQueue.takeFirst();
        HttpRequest request = HttpRequest::get(MapEndpoints::tileUrl(base, tile));
        request.maxBodyBytes = kMaxTileBytes;
        QPointer<TileLoader> self(this);
        ++_counters.networkRequests;
        // Inserted before send returns: a client that answers at once finds the entry to remove.
        _inFlight.insert(tile, 0);
        const HttpClient::RequestId id = _client->send(request, [self, tile](const HttpResponse& response) {
            if (self)
                self->networkDone(tile, response);
        });
        // A reply that came during send already removed the entry; then there is no id to record.
        if (_inFlight.contains(tile))
            _inFlight[tile] = id;
    }
}

void TileLoader::networkDone(const TileId& tile, const HttpResponse& response)
{
    // Freeing the slot first lets the pumpNetwork calls below start the next request.
    _inFlight.remove(tile);
    if (response.failed || response.statusCode != 200) {
        failed(tile);
        pumpNetwork();
        return;
    }
    const QByteArray data = response.responseData;
    std::shared_ptr<DiskTileCache> cache = _sources->cache();
    QPointer<TileLoader> self(this);
    // Counted as a local job while it decodes, so it is neither fetched again nor is the loader
    // idle.
    _localJobs.insert(tile);
    Dispatch::toWorkerPool([self, cache, tile, data] {
        const QImage image = decodeTile(data);
        // Only bytes that decode to a valid tile are written to the disk cache.
        if (!image.isNull() && cache)
            cache->write(tile, data);
        Dispatch::toMainThread([self, tile, image] {
            if (self)
                self->decodedFromNetwork(tile, image);
        });
    });
    pumpNetwork();
}

void TileLoader::decodedFromNetwork(const TileId& tile, const QImage& image)
{
    _localJobs.remove(tile);
    if (image.isNull()) {
        failed(tile);
        return;
    }
    ++_counters.decodes;
    // A success clears any earlier failure, so the tile is no longer held back.
    _failed.remove(tile);
    store(tile, image);
    if (onTileReady)
        onTileReady(tile);
}

void TileLoader::failed(const TileId& tile)
{
    ++_counters.failures;
    _failed.insert(tile, _clock.elapsed());
    // A timer that is already running is due for an earlier failure, and its replay schedules the
    // rest.
    if (_wanted.contains(tile) && !_retryTimer.isActive())
        scheduleRetry();
    // The view draws a coarser tile scaled up in its place, when it has one.
    if (onTileReady)
        onTileReady(tile);
}

#pragma once

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

#include "Platform/Map/Mercator.h"
#include "Platform/Net/HttpClient.h"

class TileSources;

// Brings tiles into memory for one map view: from the offline packages or the disk cache on a
// worker thread, else from the network (at most 4 tile requests in flight; a request whose tile
// has scrolled out of view is cancelled). Each tile is decoded once and kept decoded while it
// fits the memory budget. Main thread only; results arrive through `onTileReady`.
class TileLoader : public QObject {
public:
    struct Counters {
        int decodes = 0;           // PNG images decoded
        int packageHits = 0;       // tiles read from an offline package
        int diskHits = 0;          // tiles read from the disk cache
        int networkRequests = 0;   // tile requests sent
        int networkCancelled = 0;  // requests dropped because their tile left the view
        int failures = 0;          // tiles that could not be had (drawn as the empty grid)
    };

    static constexpr int kMaxInFlight = 4;
    static constexpr qint64 kMemoryBudgetBytes = 48ll * 1024 * 1024;

    explicit TileLoader(std::shared_ptr<TileSources> sources = nullptr, HttpClient* client = nullptr);
    ~TileLoader() override;

    // Called on the main thread whenever a tile has come into memory.
    std::function<void(const TileId&)> onTileReady;

    // The decoded tile, when in memory (valid until the next call into the loader).
    const QImage* image(const TileId& tile) const;
    // A tile that could not be had is asked for again only after a while: then by itself while
    // the view still wants it, so that a map left still fills in once the network is back.
    bool hasFailed(const TileId& tile) const;
    static constexpr qint64 kRetryAfterMs = 30000;
    // The wait before that retry (tests shorten it); `kRetryAfterMs` unless set.
    static void setRetryAfterMs(qint64 ms);

    // The tiles the view needs now, most wanted first. Anything asked for earlier and not in this
    // list is dropped: its queued request is forgotten and its running request cancelled.
    void setWantedTiles(const QList<TileId>& tiles);
    // Puts an already decoded tile in memory (benchmarks, tests).
    void insertImage(const TileId& tile, const QImage& image);

    const Counters& counters() const { return _counters; }
    int inFlightCount() const { return int(_inFlight.size()); }
    // Whether nothing is being read or fetched.
    bool isIdle() const { return _localJobs.isEmpty() && _inFlight.isEmpty() && _networkQueue.isEmpty(); }

    // An image decoded from PNG bytes, in the format the painter draws fastest; null when the
    // bytes are not an image of the tile's size.
    static QImage decodeTile(const QByteArray& data);

private:
    void startLocal(const TileId& tile);
    void localDone(const TileId& tile, const QImage& image, int source);
    void pumpNetwork();
    void networkDone(const TileId& tile, const HttpResponse& response);
    void decodedFromNetwork(const TileId& tile, const QImage& image);
    void failed(const TileId& tile);
    void scheduleRetry();
    void store(const TileId& tile, const QImage& image);

    std::shared_ptr<TileSources> _sources;
    HttpClient* _client;
    QCache<TileId, QImage> _memory;
    QSet<TileId> _wanted;
    QList<TileId> _wantedInOrder;
    QSet<TileId> _localJobs;
    QList<TileId> _networkQueue;
    QHash<TileId, HttpClient::RequestId> _inFlight;
    QHash<TileId, qint64> _failed;  // when it failed, on _clock
    QElapsedTimer _clock;
    QTimer _retryTimer;
    Counters _counters;
};

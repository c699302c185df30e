#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <memory>

#include "Platform/Map/DiskTileCache.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/TileSources.h"
#include "tools/citysim/CitySim.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/TileRenderer.h"

using citysim::CitySim;
using citysim::City;
using citysim::Geography;
using citysim::LineDirection;
using citysim::Stop;

// Tiles of the simulator's city put into a disk cache that every map view reads while the
// object lives; no network. Pictures use it so that the maps show real streets.
class SimulatorTiles {
public:
    SimulatorTiles() : _sim(std::make_unique<CitySim>())
    {
        _sources = std::make_shared<TileSources>(QUrl(), std::make_shared<DiskTileCache>(_dir.filePath("cache")));
        TileSources::setShared(_sources);
    }
    ~SimulatorTiles() { TileSources::setShared(nullptr); }

    CitySim& sim() { return *_sim; }
    const Geography& geography() { return _sim->city().geography(); }
    GeoCoordinate centre() { return {geography().centre.lat, geography().centre.lon}; }

    // Every tile a map of `size` points around `centre` at `mapZoom` draws, with a margin.
    void cover(const GeoCoordinate& centre, double mapZoom, const QSizeF& size)
    {
        const int z = Mercator::tileZoomFor(mapZoom, 2, TileSources::kMaxTileZoom);
        const QPointF mid = Mercator::worldPoint(centre, mapZoom);
        const double half = std::max(size.width(), size.height()) / 2 + 128;
        const TileId a = Mercator::tileFor(Mercator::coordinateAt(mid - QPointF(half, half), mapZoom), z);
        const TileId b = Mercator::tileFor(Mercator::coordinateAt(mid + QPointF(half, half), mapZoom), z);
        for (int x = a.x; x <= b.x; ++x) {
            for (int y = a.y; y <= b.y; ++y) {
                const TileId t{z, x, y};
                if (!_sources->cache()->contains(t))
                    _sources->cache()->write(t, _sim->tiles().tile(z, x, y).png);
            }
        }
    }

    // Runs the event loop until the map has every tile it wants (or a few seconds passed).
    static void waitForTiles(MapView* map)
    {
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        while (timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (map->tileLoader().isIdle())
                break;
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir _dir;
    std::unique_ptr<CitySim> _sim;
    std::shared_ptr<TileSources> _sources;
};

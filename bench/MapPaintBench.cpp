// Painting the map: a 320 x 568 map at two pixels per point with its tiles in memory, alone and
// with 300 pins and a 2,000-point walking line; and a pan across one tile fed from the disk cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "Platform/Map/MapView.h"
#include "Platform/Map/TileSources.h"
#include "Platform/Map/testing/SampleTiles.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "Platform/UI/Animation.h"

namespace {

const GeoCoordinate kCentre{30.2700, 120.1550};

// Holds a map with its tile sources, fake network client and target image. The destructor deletes
// the map while the sources and the client it was given are still alive, because members are
// destroyed only after the destructor body.
struct Scene {
    QTemporaryDir dir;
    std::shared_ptr<TileSources> sources;
    FakeHttpClient http;
    MapView* map = nullptr;
    // Twice the view's 320 x 568 points in each direction, matching the device pixel ratio of 2
    // set in paint().
    QImage frame{640, 1136, QImage::Format_ARGB32_Premultiplied};

    explicit Scene(bool withContent, bool withPins = true, bool withLine = true)
    {
        // The disk cache lives under the temporary directory, which goes away with the scene.
        sources = std::make_shared<TileSources>(QUrl("http://127.0.0.1:1/map/"),
                                                std::make_shared<DiskTileCache>(dir.filePath("cache")));
        map = new MapView(QRectF(0, 0, 320, 568), sources, &http);
        map->setZoomLevel(16);
        map->setCenterCoordinate(kCentre);
        // Every visible tile is decoded and handed to the loader here, before timing starts, so
        // the timed frames only draw tiles already in memory.
        for (const TileId& t : map->visibleTiles())
            map->tileLoader().insertImage(t, TileLoader::decodeTile(SampleTiles::png(t)));
        if (!withContent)
            return;
        // 300 pins spread over the view, and a winding line of 2,000 points across it.
        QList<std::shared_ptr<PointAnnotation>> pins;
        // Pins land on x from 10 to 309 and y from 20 to 549. For example, i = 10 gives (10 + 370
        // % 300, 20 + 530 % 530) = (80, 20).
        for (int i = 0; i < (withPins ? 300 : 0); ++i) {
            auto pin = std::make_shared<PointAnnotation>();
            pin->coordinate = map->convertPointToCoordinate(QPointF(10 + (i * 37) % 300, 20 + (i * 53) % 530));
            pin->title = QStringLiteral("站 %1").arg(i);
            pins.append(pin);
        }
        // This is called even when there are no pins, with an empty list.
        map->addAnnotations(pins);
        QList<GeoCoordinate> line;
        for (int i = 0; i < (withLine ? 2000 : 0); ++i) {
            const double t = i / 1999.0;
            // x runs evenly from 20 to 300 while y swings up to 220 points either side of row 284,
            // over 12 radians of the sine.
            line.append(map->convertPointToCoordinate(QPointF(20 + 280 * t, 284 + 220 * std::sin(t * 12))));
        }
        if (withLine)
            map->addOverlay(Polyline::polylineWithCoordinates(line));
    }
    ~Scene() { delete map; }

    void paint()
    {
        // Set before each render, so the widget is drawn at two pixels per point into the 640 x
        // 1136 image.
        frame.setDevicePixelRatio(2);
        map->widget()->render(&frame);
    }
};

void BM_MapFrameTilesOnly(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) {
        scene.paint();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}
BENCHMARK(BM_MapFrameTilesOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_MapFrameWithPinsAndLine(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state) {
        scene.paint();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}
BENCHMARK(BM_MapFrameWithPinsAndLine)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_MapFramePinsOnly(benchmark::State& state)
{
    Scene scene(true, true, false);
    for (auto _ : state)
        scene.paint();
}
BENCHMARK(BM_MapFramePinsOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MapFrameLineOnly(benchmark::State& state)
{
    Scene scene(true, false, true);
    for (auto _ : state)
        scene.paint();
}
BENCHMARK(BM_MapFrameLineOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A pan of one tile's width in 16 frames, every tile on disk: counts what the loader does.
void BM_MapPanAcrossOneTile(benchmark::State& state)
{
    // These are summed over all iterations, so the per-tile counters divide by the tiles of every
    // iteration together.
    double decodes = 0, tiles = 0, requests = 0, hits = 0;
    for (auto _ : state) {
        // Building the cache, the probe and the measured map is left out of the timing.
        state.PauseTiming();
        QTemporaryDir dir;
        auto cache = std::make_shared<DiskTileCache>(dir.filePath("cache"));
        auto sources = std::make_shared<TileSources>(QUrl("http://127.0.0.1:1/map/"), cache);
        FakeHttpClient http;
        // Every tile the pan will show goes on disk first (a probe with no sources finds them).
        auto none = std::make_shared<TileSources>();
        MapView probe(QRectF(0, 0, 320, 568), none, &http);
        probe.setZoomLevel(16);
        probe.setCenterCoordinate(kCentre);
        // The width of one tile in view points at the current zoom: kTileSize scaled by 2 raised
        // to the gap between the zoom level and the tile zoom.
        const double tilePoints = Mercator::kTileSize * std::exp2(probe.zoomLevel() - probe.tileZoom());
        QSet<TileId> all;
        // There are 17 positions, the start plus 16 steps, so the set holds every tile that any
        // frame of the pan shows.
        for (int step = 0; step <= 16; ++step) {
            for (const TileId& t : probe.visibleTiles())
                all.insert(t);
            // Moving the centre to a point tilePoints / 16 right of the view's middle (160, 284)
            // shifts the view by one sixteenth of a tile, so 16 steps make one tile.
            probe.setCenterCoordinate(probe.convertPointToCoordinate(QPointF(160 + tilePoints / 16, 284)));
        }
        for (const TileId& t : all)
            cache->write(t, SampleTiles::png(t));
        MapView map(QRectF(0, 0, 320, 568), sources, &http);
        map.setZoomLevel(16);
        map.setCenterCoordinate(kCentre);
        state.ResumeTiming();
        for (int step = 1; step <= 16; ++step) {
            map.setCenterCoordinate(map.convertPointToCoordinate(QPointF(160 + tilePoints / 16, 284)));
            // Queued events run after each step, so the loader can act between frames.
            QCoreApplication::processEvents();
        }
        QElapsedTimer waited;
        waited.start();
        // Timing is still running here, so waiting for the loader to go idle is part of the
        // measure. The wait is bounded at 10 seconds, with events processed for up to 5 ms and a 1
        // ms sleep each round.
        while (!map.tileLoader().isIdle() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        // This reports the loader's state only when the 10-second bound ran out first.
        if (!map.tileLoader().isIdle())
            std::fprintf(stderr, "not idle: %d in flight, %d sent\n", map.tileLoader().inFlightCount(), int(http.sent().size()));
        decodes += map.tileLoader().counters().decodes;
        hits += map.tileLoader().counters().diskHits;
        // Both the loader's own request count and the requests the fake client saw are added.
        requests += map.tileLoader().counters().networkRequests + double(http.sent().size());
        tiles += all.size();
    }
    // max(1.0, tiles) keeps the division defined when no tile was counted.
    state.counters["decodes_per_tile"] = decodes / std::max(1.0, tiles);
    state.counters["disk_hits_per_tile"] = hits / std::max(1.0, tiles);
    // A total over all iterations, not a per-tile rate.
    state.counters["network_requests"] = requests;
}
BENCHMARK(BM_MapPanAcrossOneTile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    // This must be set before the QApplication is constructed for the offscreen platform to take
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Points the variable at a temporary directory that lasts until main returns.
    qputenv("KAVRI_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    Animation::setAnimationsEnabled(false);
    benchmark::Initialize(&argc, argv);
    // Unrecognised flags end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
namespace {
// A frame of a zoom: the zoom changes by a hair every frame, so the lines and pins are laid out again.
void BM_MapFrameWhileZooming(benchmark::State& state)
{
    Scene scene(true);
    int i = 0;
    for (auto _ : state) {
        // The zoom alternates between 16.001 and 16: i = 1 gives 16 + 0.001 and i = 2 gives 16, so
        // every frame sees a changed zoom.
        scene.map->setZoomLevel(16 + 0.001 * (++i % 2));
        scene.paint();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}
BENCHMARK(BM_MapFrameWhileZooming)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

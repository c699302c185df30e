// The station map moved to a new place, on a city of 20,000 stations in the static database:
// from the end of the move to the pins and the list of the nearest station's lines drawn. The
// nearby query and the lines through the station are read on worker threads; the main thread
// only answers events meanwhile. Besides the time to the drawn frame it reports the main
// thread's own work in that time (CPU), the longest an event waited for the main thread (a query
// run on the main thread would hold events back by its time) and the nearby query alone.
//
//   build/bench/bench_station_map [--lines=2000] [--stations=20000] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "Platform/Map/MapView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "bench/CityDocument.h"
#include "tools/citysim/CityGenerator.h"

namespace {

constexpr double kQueryWindow = 0.01;  // the nearby query's reach in degrees
constexpr int kHoldMs = 100;

struct Place {
    double lat;
    double lon;
};

// How long the main thread leaves events waiting: a thread of its own posts a stamped event
// every millisecond and the main thread notes how late each is handled. A query run on the main
// thread would hold every stamp back by the query's time. Also counts paints: the frame is drawn
// once a paint follows the state the rider waits for.
class MainThreadWatch : public QObject {
public:
    MainThreadWatch()
    {
        _clock.start();
        _pinger = std::thread([this] {
            while (!_stop.load()) {
                QCoreApplication::postEvent(this, new Stamp(_clock.nsecsElapsed()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~MainThreadWatch() override
    {
        _stop = true;
        _pinger.join();
        QCoreApplication::removePostedEvents(this);
    }
    void reset() { _longestNs = 0; }
    double longestLagMs() const { return double(_longestNs) / 1e6; }

    bool event(QEvent* event) override
    {
        if (event->type() != Stamp::kType)
            return QObject::event(event);
        _longestNs = std::max(_longestNs, _clock.nsecsElapsed() - static_cast<Stamp*>(event)->postedNs);
        return true;
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    qint64 paints = 0;

private:
    struct Stamp : QEvent {
        static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 17);
        explicit Stamp(qint64 ns) : QEvent(kType), postedNs(ns) {}
        qint64 postedNs;
    };

    QElapsedTimer _clock;
    std::atomic<bool> _stop{false};
    std::thread _pinger;
    qint64 _longestNs = 0;
};

struct Bench {
    std::vector<Place> places;  // each more than 1500 m from the one before
    size_t next = 0;
    std::unique_ptr<Window> window;
    MapStationSearchViewController* screen = nullptr;
    MainThreadWatch* watch = nullptr;
};

Bench* bench = nullptr;

bool near(const PoiListItem& station, const Place& place)
{
    return station.pos.size() == 2 && std::abs(station.pos[1] - place.lat) < kQueryWindow
        && std::abs(station.pos[0] - place.lon) < kQueryWindow;
}

// The pins of the answer for `place` are on the map, the nearest station's lines are the rows,
// and the list has laid out its first row.
bool drawnState(const Place& place)
{
    MapStationSearchViewController* screen = bench->screen;
    const QList<PoiListItem>& stations = screen->stations();
    if (stations.isEmpty() || !near(stations.first(), place) || screen->dataSource().isEmpty())
        return false;
    const QList<std::shared_ptr<PointAnnotation>> pins = screen->mapView()->annotations();
    if (pins.size() != stations.size())
        return false;
    for (const auto& pin : pins)
        if (!screen->mapView()->viewForAnnotation(pin.get()))
            return false;
    return screen->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)) != nullptr;
}

// Runs the main thread's event loop as the app does until `place` is drawn; false on time-out.
bool moveAndWait(const Place& place, QElapsedTimer& clock, qint64& ns)
{
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&timedOut] { timedOut = true; });
    limit.start(10000);

    bench->watch->reset();
    clock.restart();
    bench->screen->mapView()->setCenterCoordinate(GeoCoordinate{place.lat, place.lon}, false);
    while (!drawnState(place) && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 paintsBefore = bench->watch->paints;
    while (bench->watch->paints == paintsBefore && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ns = clock.nsecsElapsed();
    return !timedOut;
}

// Holds the city's database on a connection of its own for `ms` (none for 0), as a long write
// would: readers on other connections wait for it.
class DatabaseHold {
public:
    explicit DatabaseHold(int ms)
    {
        if (ms <= 0)
            return;
        std::promise<bool> locked;
        std::future<bool> answer = locked.get_future();
        _thread = std::thread([ms, &locked] {
            Database db;
            const bool held = db.open(AppPaths::documentFile(DataContext::currentCityCode()))
                && db.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"))
                && db.begin(Database::TransactionKind::Exclusive)
                && db.exec(QStringLiteral("UPDATE t_station SET name = name WHERE rowid = 1"));
            locked.set_value(held);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (held)
                db.rollback();
        });
        _held = answer.get();
    }
    ~DatabaseHold()
    {
        if (_thread.joinable())
            _thread.join();
    }
    bool held() const { return _held; }

private:
    std::thread _thread;
    bool _held = false;
};

// One move a iteration, each while the database is held for `holdMs`.
void timeMoves(benchmark::State& state, int holdMs)
{
    QElapsedTimer clock;
    double longest = 0;
    for (auto _ : state) {
        const Place place = bench->places[bench->next++ % bench->places.size()];
        const DatabaseHold hold(holdMs);
        if (holdMs > 0 && !hold.held()) {
            state.SkipWithError("could not hold the database");
            break;
        }
        qint64 ns = 0;
        if (!moveAndWait(place, clock, ns)) {
            state.SkipWithError("the new place was not drawn within 10 s");
            break;
        }
        if (ns < holdMs * 1000000LL) {
            state.SkipWithError("the move was drawn while the database was held");
            break;
        }
        state.SetIterationTime(double(ns) / 1e9);
        longest = std::max(longest, bench->watch->longestLagMs());
    }
    // The CPU column is the main thread's own work per move (the benchmark runs on it).
    state.counters["main_lag_max_ms"] = longest;
}

void BM_MoveToPinsAndListDrawn(benchmark::State& state)
{
    timeMoves(state, 0);
}

// The same move while another connection holds the city's database for 100 ms: the reads on
// the workers wait for it, the main thread goes on serving events.
void BM_MoveWhileDatabaseHeld(benchmark::State& state)
{
    timeMoves(state, kHoldMs);
}

// The static database's nearby query at the same places, on this thread: what the main thread
// would wait for if the query ran on it.
void BM_NearbyQueryAlone(benchmark::State& state)
{
    FMDBCityStaticBusData db;
    size_t i = 0;
    for (auto _ : state) {
        const Place& place = bench->places[i++ % bench->places.size()];
        const QList<PoiListItem> items = db.searchNearByStationWithLat(place.lat, place.lon);
        if (items.isEmpty())
            state.SkipWithError("no station near a place");
        benchmark::DoNotOptimize(items.data());
    }
}

BENCHMARK(BM_MoveToPinsAndListDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MoveWhileDatabaseHeld)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NearbyQueryAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

bool farApart(const Place& a, const Place& b)
{
    const double dLat = (a.lat - b.lat) * 111320;
    const double dLon = (a.lon - b.lon) * 111320 * std::cos(a.lat * M_PI / 180);
    return std::hypot(dLat, dLon) > 3000;
}

// Places at stops of the city's lines, a little off the stop, each far enough from the one before
// that the map asks again.
std::vector<Place> placesOf(const citysim::City& city)
{
    std::vector<Place> places;
    Place last{0, 0};
    for (qsizetype i = 0; i < city.lines.size() && places.size() < 200; i += 7) {
        const citysim::LineDirection& line = city.lines[i];
        if (line.stops.isEmpty())
            continue;
        const citysim::Stop& stop = city.stops[line.stops[i % line.stops.size()]];
        const Place p{stop.lat + 0.0004, stop.lon - 0.0003};
        if (!farApart(p, last))
            continue;
        places.push_back(p);
        last = p;
    }
    // The last leads back to the first.
    while (places.size() > 2 && farApart(places.back(), places.front()) == false)
        places.pop_back();
    return places;
}

}  // namespace

int main(int argc, char** argv)
{
    CityArgs args = cityArgs(argc, argv);
    std::vector<char*>& rest = args.rest;
    if (!args.documentFile.isEmpty()) {
        std::fprintf(stderr, "this benchmark generates its city: --document is not taken\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KAVRI_HOME", home.path().toUtf8());
    int restCount = int(rest.size());
    QApplication app(restCount, rest.data());

    // The city's static data as the app imports it; no city server and no rider position, so
    // the screen asks nothing of the network (no real-time request, no walk).
    const citysim::City city = citysim::generateCity(1, args.lineDirections, args.stations);
    const QString code = QStringLiteral("benchmap");
    DataContext::setCurrentCityCode(code);
    if (StaticDataImport::importBody(city.staticDocument(), code) != StaticDataImport::Outcome::Complete) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }
    DataContext::setIsNewDB(true);
    DataContext::setCurrentLat(1);
    DataContext::setCurrentLon(1);

    Bench b;
    bench = &b;
    b.places = placesOf(city);
    if (b.places.size() < 10) {
        std::fprintf(stderr, "too few places\n");
        return 1;
    }
    MainThreadWatch watch;
    b.watch = &watch;
    app.installEventFilter(&watch);
    b.window = std::make_unique<Window>();
    auto* root = new ViewController();
    b.window->setRootViewController(NavigationController::initWithRootViewController(root));
    b.window->makeKeyAndVisible();
    b.screen = new MapStationSearchViewController();
    root->navigationController()->pushViewController(b.screen, false);
    // The first place settles the screen (its first query, pin images, cells) before timing.
    QElapsedTimer clock;
    qint64 ns = 0;
    if (!moveAndWait(b.places[1], clock, ns)) {
        std::fprintf(stderr, "the station map did not draw the first place\n");
        return 1;
    }
    std::printf("%lld stations in %lld names, %zu places\n", qlonglong(city.stops.size()),
                qlonglong(city.groups.size()), b.places.size());

    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    b.window.reset();
    return 0;
}

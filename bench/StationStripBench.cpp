// The station strip of the line-at-station screen per real-time answer: a full reply for a line
// of N stations with N buses, from the body's bytes to the strip drawn again (the record
// refreshed as the screen refreshes it, the columns updated, the next frame painted), the strip
// already showing the line from the answer before. Lines of 200 and 2,000 stations.
//
//   build/bench/bench_station_strip [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/LineReplyReader.h"
#include "Classes/Data/ReplyValues.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/RealtimeReplies.h"
#include "tools/citysim/SimClock.h"

namespace {

// Positions as a server writes them, to six decimals.
QJsonArray sixDecimals(const QJsonArray& pos)
{
    QJsonArray out;
    for (const QJsonValue& v : pos)
        out.append(std::round(v.toDouble() * 1e6) / 1e6);
    return out;
}

// A reply as the simulated city gives it, its line stretched to `stations` stations with as
// many buses, each `shift` stations on from where the reply of shift 0 has it. The rider's
// station is the first, so no bus raises the boarding reminder.
QByteArray fullReply(int stations, int shift)
{
    static const citysim::City city = citysim::generateCity(7, 12, 80);
    const citysim::SimClock clock(9 * 3600, 0);
    QJsonObject result = citysim::RealtimeReplies::lineFull(city, clock.now(), 0, 0);
    QJsonObject home = result.value(QStringLiteral("line_home")).toObject();
    const QJsonArray known = home.value(QStringLiteral("sta")).toArray();
    QJsonArray sta;
    for (int i = 0; i < stations; ++i) {
        QJsonObject s = known.at(i % known.size()).toObject();
        s.insert(QStringLiteral("id"), 40000 + i);
        s.insert(QStringLiteral("pos"), sixDecimals(s.value(QStringLiteral("pos")).toArray()));
        s.insert(QStringLiteral("name"), s.value(QStringLiteral("name")).toString() + QString::number(i % 10));
        sta.append(s);
    }
    home.insert(QStringLiteral("sta"), sta);
    home.insert(QStringLiteral("sta_count"), QString::number(stations));
    result.insert(QStringLiteral("line_home"), home);
    result.insert(QStringLiteral("req_sta_id"), 40000);
    const QJsonArray buses = result.value(QStringLiteral("status")).toArray();
    QJsonArray status;
    for (int i = 0; i < stations; ++i) {
        QJsonObject s = buses.isEmpty() ? QJsonObject() : buses.at(i % buses.size()).toObject();
        s.insert(QStringLiteral("sno"), 2 + (i + shift) % (stations - 1));
        s.insert(QStringLiteral("stop"), (i + shift) % 3 == 0 ? 1 : 0);
        QJsonArray vehicles;
        for (const QJsonValue& v : s.value(QStringLiteral("vehicle")).toArray()) {
            QJsonObject vehicle = v.toObject();
            vehicle.insert(QStringLiteral("dis"), std::round(vehicle.value(QStringLiteral("dis")).toDouble()));
            vehicle.insert(QStringLiteral("pos"), sixDecimals(vehicle.value(QStringLiteral("pos")).toArray()));
            vehicles.append(vehicle);
        }
        s.insert(QStringLiteral("vehicle"), vehicles);
        status.append(s);
    }
    result.insert(QStringLiteral("status"), status);
    const QJsonObject reply{
        {QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}, {QStringLiteral("result"), result}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    qint64 paints = 0;
};

struct Stage {
    std::unique_ptr<Window> window;
    Bus2StationSubViewController* strip = nullptr;
    PaintCount* paints = nullptr;
    EstationFull shown;
};
Stage* stage = nullptr;

// How the reply's lists are read: straight from the bytes as the line screens read them, or
// through Qt's values of the whole body as every other reply is read.
enum class Reading { Screens, QtValues };

// The line record refreshed from a body; false when the body is refused.
bool readReply(const QByteArray& body, Reading reading, EstationFull& shown)
{
    if (reading == Reading::QtValues) {
        const std::optional<QJsonObject> reply = Json::parseObject(body);
        if (!reply || !ReplyCheck::isSuccess(*reply))
            return false;
        shown = ReplyValues::refreshedLine(shown, ReplyCheck::payloadOf(*reply));
        return true;
    }
    const std::optional<LineReplyReader::Reply> reply = LineReplyReader::read(body);
    if (!reply || !ReplyCheck::isSuccess(reply->reply))
        return false;
    shown = ReplyValues::refreshedLine(shown, ReplyCheck::payloadOf(reply->reply), reply->lists);
    return true;
}

// The answer handed to the strip as the screen hands it, then the event loop run until the
// next frame is painted.
bool drawReply(const QByteArray& body, Reading reading)
{
    if (!readReply(body, reading, stage->shown))
        return false;
    stage->strip->setEstationData(stage->shown, false);
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&timedOut] { timedOut = true; });
    limit.start(10000);
    const qint64 before = stage->paints->paints;
    while (stage->paints->paints == before && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !timedOut;
}

void replyToDrawnStrip(benchmark::State& state, Reading reading)
{
    const int stations = int(state.range(0));
    const QByteArray replies[2] = {fullReply(stations, 0), fullReply(stations, 1)};
    stage->shown = EstationFull();
    // The strip shows this line already, as on every refresh but the first.
    if (!drawReply(replies[1], reading)) {
        state.SkipWithError("the strip was not drawn");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        if (!drawReply(replies[next], reading)) {
            state.SkipWithError("the strip was not drawn");
            break;
        }
        next = 1 - next;
    }
    if (stage->strip->layout().columns.size() != stations)
        state.SkipWithError("the columns do not match the stations");
    state.counters["reply_kb"] = double(replies[0].size()) / 1024.0;
}

void BM_ReplyToDrawnStrip(benchmark::State& state)
{
    replyToDrawnStrip(state, Reading::Screens);
}

void BM_ReplyToDrawnStripThroughQtValues(benchmark::State& state)
{
    replyToDrawnStrip(state, Reading::QtValues);
}

// The same answers read into the record alone (strict parse and the screen's refresh of the
// record): the share of the work that grows with the reply whatever the strip does.
void replyToRecord(benchmark::State& state, Reading reading)
{
    const int stations = int(state.range(0));
    const QByteArray replies[2] = {fullReply(stations, 0), fullReply(stations, 1)};
    EstationFull shown;
    int next = 0;
    for (auto _ : state) {
        if (!readReply(replies[next], reading, shown)) {
            state.SkipWithError("reply refused");
            break;
        }
        benchmark::DoNotOptimize(shown.statusArray.data());
        next = 1 - next;
    }
}

void BM_ReplyToRecord(benchmark::State& state)
{
    replyToRecord(state, Reading::Screens);
}

void BM_ReplyToRecordThroughQtValues(benchmark::State& state)
{
    replyToRecord(state, Reading::QtValues);
}

// Lines of 200 and 2,000 stations, five runs each.
void lineSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ReplyToRecord)->Apply(lineSizes);
BENCHMARK(BM_ReplyToRecordThroughQtValues)->Apply(lineSizes);
BENCHMARK(BM_ReplyToDrawnStrip)->Apply(lineSizes);
BENCHMARK(BM_ReplyToDrawnStripThroughQtValues)->Apply(lineSizes);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KAVRI_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    Stage s;
    stage = &s;
    PaintCount paints;
    s.paints = &paints;
    app.installEventFilter(&paints);
    s.window = std::make_unique<Window>();
    auto* root = new ViewController();
    s.window->setRootViewController(NavigationController::initWithRootViewController(root));
    s.window->makeKeyAndVisible();
    s.strip = new Bus2StationSubViewController();
    root->navigationController()->pushViewController(s.strip, false);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.window.reset();
    return 0;
}

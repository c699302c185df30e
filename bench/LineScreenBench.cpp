// The line screen's work per real-time answer: a full reply for a 60-station line with 30
// vehicles, from the body's bytes to the rows the station table shows (counts, texts, image
// names), against the strict JSON parse of the same bytes alone.
//
//   build/bench/bench_line_screen [benchmark flags]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/EstationFull.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/RealtimeReplies.h"
#include "tools/citysim/SimClock.h"

namespace {

// The stretched line's size; BM_BytesToStationRows reports an error unless it gets exactly this
// many rows back.
constexpr int kStations = 60;
constexpr int kVehicles = 30;

// A reply as the simulated city gives it, its line stretched to 60 stations and 30 buses:
// the station and bus entries are the simulator's own, renumbered.
QByteArray fullReply()
{
    const citysim::City city = citysim::generateCity(7, 12, 80);
    const citysim::SimClock clock(9 * 3600, 0);
    QJsonObject result = citysim::RealtimeReplies::lineFull(city, clock.now(), 0, 0);
    QJsonObject home = result.value(QStringLiteral("line_home")).toObject();
    const QJsonArray stations = home.value(QStringLiteral("sta")).toArray();
    QJsonArray sta;
    // The simulator's stations are cycled to fill 60 entries. Each copy gets its own id from 40000
    // up and has its index appended to its name, so no two entries share either.
    for (int i = 0; i < kStations; ++i) {
        QJsonObject s = stations.at(i % stations.size()).toObject();
        s.insert(QStringLiteral("id"), 40000 + i);
        s.insert(QStringLiteral("name"), s.value(QStringLiteral("name")).toString() + QString::number(i));
        sta.append(s);
    }
    home.insert(QStringLiteral("sta"), sta);
    // The count is stored as text and matches the stretched array.
    home.insert(QStringLiteral("sta_count"), QString::number(kStations));
    result.insert(QStringLiteral("line_home"), home);
    const QJsonArray statuses = result.value(QStringLiteral("status")).toArray();
    QJsonArray status;
    for (int i = 0; i < kVehicles; ++i) {
        // Each entry starts from a simulator status, or from an empty object when there is none,
        // and then has its station number, stop flag and vehicle overwritten.
        QJsonObject s = statuses.isEmpty() ? QJsonObject() : statuses.at(i % statuses.size()).toObject();
        // Station numbers run over the odd numbers: i = 0 gives 1 and i = 29 gives 1 + 58 = 59, so
        // the 30 vehicles sit at 30 distinct stations.
        s.insert(QStringLiteral("sno"), 1 + (i * 2) % kStations);
        // Every third vehicle (i = 0, 3, ..., 27) is marked as stopped, 10 of the 30.
        s.insert(QStringLiteral("stop"), i % 3 == 0 ? 1 : 0);
        QJsonArray vehicle = s.value(QStringLiteral("vehicle")).toArray();
        QJsonObject one = vehicle.isEmpty() ? QJsonObject() : vehicle.first().toObject();
        one.insert(QStringLiteral("id"), QStringLiteral("闽D%1").arg(10000 + i));
        // Only the first vehicle of the source entry is kept, so each status carries exactly one
        // vehicle.
        s.insert(QStringLiteral("vehicle"), QJsonArray{one});
        status.append(s);
    }
    result.insert(QStringLiteral("status"), status);
    const QJsonObject reply{
        {QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}, {QStringLiteral("result"), result}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

const QByteArray& body()
{
    // Built once on first use and then shared. main calls body() before running the benchmarks, so
    // the generation never falls inside a timed loop.
    static const QByteArray bytes = fullReply();
    return bytes;
}

void BM_ParseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<QJsonObject> reply = Json::parseObject(body());
        benchmark::DoNotOptimize(reply);
    }
    // Throughput over the same body, so the figure compares directly with the full path below.
    state.SetBytesProcessed(int64_t(state.iterations()) * body().size());
}

void BM_BytesToStationRows(benchmark::State& state)
{
    qsizetype counted = 0;
    for (auto _ : state) {
        const std::optional<QJsonObject> reply = Json::parseObject(body());
        if (!reply || !ReplyCheck::isSuccess(*reply))
            state.SkipWithError("reply refused");
        const EstationFull record = EstationFull::initWithDictionary(ReplyCheck::payloadOf(*reply));
        const QList<StaSelectRules::StationRow> rows = StaSelectRules::stationRows(record);
        benchmark::DoNotOptimize(rows.data());
        // Only the last iteration's count is kept; it is checked once, after the loop.
        counted = rows.size();
    }
    if (counted != kStations)
        state.SkipWithError("the rows do not match the stations");
    state.SetBytesProcessed(int64_t(state.iterations()) * body().size());
}

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BytesToStationRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    // The Qt application object must exist before the body is first built in the printf below.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("reply: %lld bytes, %d stations, %d vehicles\n", static_cast<long long>(body().size()), kStations,
                kVehicles);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

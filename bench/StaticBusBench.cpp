// The city's static database on a large generated city: the import against its floor, the
// nearby search against the plain scan, and the two line queries against the raw C interface.
// Prints each figure and the ratios at the end.
//
//   build/bench/bench_static_bus [--lines=2000] [--stations=20000] [--document=FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Data/Json.h"
#include "Platform/Core/AppPaths.h"
#include "bench/CityDocument.h"
#include "bench/ProcessMemory.h"
#include "bench/RawQueries.h"
#include "bench/StaticImportFloor.h"

namespace {

// Everything the benchmarks read, built once by prepare before any of them runs.
struct BenchCity {
    QByteArray document;
    QJsonArray lines;
    QJsonArray stations;
    std::unique_ptr<StaticImportFloor> floor;
    std::vector<std::pair<double, double>> points;  // lat, lon
    // Every direction id of every line group, in document order.
    std::vector<QString> lineIds;
    // Up to 16 partial names: the first one and the first two characters of a few line names.
    std::vector<QString> typed;
};

// Points at main's BenchCity, so the benchmark functions, which take only the state, can reach the
// inputs.
BenchCity* city = nullptr;
// The city file that every query benchmark reads, imported once in prepare.
const QString kQueryCity = QStringLiteral("benchq");

void removeCityFile(const QString& code)
{
    const QString path = AppPaths::documentFile(code);
    // Removes the database file and the side files SQLite may leave next to it, so a code can
    // start again from nothing.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A city code whose file does not exist yet.
QString freshCity()
{
    // Counts up across calls, giving bench1, bench2 and so on. Any file for the code is still
    // removed, and the code is made current for the schema and import that follow.
    static int counter = 0;
    const QString code = QStringLiteral("bench%1").arg(++counter);
    removeCityFile(code);
    DataContext::setCurrentCityCode(code);
    return code;
}

// The very function the app's import thread runs on a downloaded body.
bool importDocument(const QByteArray& body)
{
    return StaticDataImport::importBody(body, DataContext::currentCityCode()) == StaticDataImport::Outcome::Complete;
}

// Both the import and its floor start from a file that has the tables and no rows.
void BM_Import(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = freshCity();
        {
            // Constructing and destroying the data object inside its own braces leaves the new
            // file with its tables and closes the object before timing resumes.
            FMDBCityStaticBusData schema;
        }
        state.ResumeTiming();
        if (!importDocument(city->document))
            state.SkipWithError("import failed");
        state.PauseTiming();
        // The file is removed outside the timing, so the next iteration again starts from an empty
        // schema.
        removeCityFile(code);
        state.ResumeTiming();
    }
}

// The same, over the previous import's rows, as a later download does.
void BM_ImportReplacing(benchmark::State& state)
{
    DataContext::setCurrentCityCode(QStringLiteral("benchr"));
    // This first import is untimed and unchecked; it puts rows in place so that every timed import
    // replaces them.
    importDocument(city->document);
    for (auto _ : state) {
        if (!importDocument(city->document))
            state.SkipWithError("import failed");
    }
}

void BM_FloorParse(benchmark::State& state)
{
    // The parse alone, the first part of the floor.
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(city->document));
}

void BM_FloorInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = freshCity();
        {
            FMDBCityStaticBusData schema;
        }  // the same tables, indexes and journal
        state.ResumeTiming();
        // The floor inserts its prepared rows into the same file path the import writes.
        if (!city->floor->insertInto(AppPaths::documentFile(code)))
            state.SkipWithError("floor insert failed");
        state.PauseTiming();
        removeCityFile(code);
        state.ResumeTiming();
    }
}

void BM_NearbyPlain(benchmark::State& state)
{
    Database db;
    db.open(AppPaths::documentFile(kQueryCity));
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the sample points, so successive calls ask about different places.
        const auto& [lat, lon] = city->points[i++ % city->points.size()];
        benchmark::DoNotOptimize(RawQueries::nearbyPlain(db, lat, lon));
    }
}

void BM_Nearby(benchmark::State& state)
{
    DataContext::setCurrentCityCode(kQueryCity);
    FMDBCityStaticBusData db;
    size_t i = 0;
    for (auto _ : state) {
        const auto& [lat, lon] = city->points[i++ % city->points.size()];
        benchmark::DoNotOptimize(db.searchNearByStationWithLat(lat, lon));
    }
}

void BM_SelectLineWithLineName(benchmark::State& state)
{
    DataContext::setCurrentCityCode(kQueryCity);
    FMDBCityStaticBusData db;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.selectLineWithLineName(city->typed[i++ % city->typed.size()]));
}

void BM_SelectLineWithLineNameRaw(benchmark::State& state)
{
    Database db;
    db.open(AppPaths::documentFile(kQueryCity));
    std::vector<QByteArray> typed;
    // Converted to UTF-8 before the loop, so the raw side times the query and not the conversion.
    for (const QString& t : city->typed)
        typed.push_back(t.toUtf8());
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RawQueries::selectLineWithLineName(db.handle(), typed[i++ % typed.size()]));
}

void BM_SelectLineWithLineID(benchmark::State& state)
{
    DataContext::setCurrentCityCode(kQueryCity);
    FMDBCityStaticBusData db;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.selectLineWithLineID(city->lineIds[i++ % city->lineIds.size()]));
}

void BM_SelectLineWithLineIDRaw(benchmark::State& state)
{
    Database db;
    db.open(AppPaths::documentFile(kQueryCity));
    std::vector<QByteArray> ids;
    for (const QString& id : city->lineIds)
        ids.push_back(id.toUtf8());
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(RawQueries::selectLineWithLineID(db.handle(), ids[i++ % ids.size()]));
}

// With an odd count, the median is the middle one of the nine runs.
constexpr int kRepetitions = 9;

void registerAll()
{
    const auto slow = [](benchmark::internal::Benchmark* b) {
        // Imports run a fixed two iterations per repetition.
        b->Unit(benchmark::kMicrosecond)->Iterations(2)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
    };
    const auto fast = [](benchmark::internal::Benchmark* b) {
        // Queries run as many iterations as fill at least 0.2 seconds per repetition.
        b->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
    };
    slow(benchmark::RegisterBenchmark("BM_Import", BM_Import));
    slow(benchmark::RegisterBenchmark("BM_FloorParse", BM_FloorParse));
    slow(benchmark::RegisterBenchmark("BM_FloorInsert", BM_FloorInsert));
    slow(benchmark::RegisterBenchmark("BM_ImportReplacing", BM_ImportReplacing));
    fast(benchmark::RegisterBenchmark("BM_NearbyPlain", BM_NearbyPlain));
    fast(benchmark::RegisterBenchmark("BM_Nearby", BM_Nearby));
    fast(benchmark::RegisterBenchmark("BM_SelectLineWithLineName", BM_SelectLineWithLineName));
    fast(benchmark::RegisterBenchmark("BM_SelectLineWithLineNameRaw", BM_SelectLineWithLineNameRaw));
    fast(benchmark::RegisterBenchmark("BM_SelectLineWithLineID", BM_SelectLineWithLineID));
    fast(benchmark::RegisterBenchmark("BM_SelectLineWithLineIDRaw", BM_SelectLineWithLineIDRaw));
}

// Keeps the medians of every benchmark (in microseconds) for the summary: wall-clock time, and
// the processor time, which a busy machine disturbs less.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Median> medians;

    // Only the median aggregate of each benchmark is kept, keyed by function name and in the
    // benchmarks' microsecond unit. The runs are then printed as usual.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Loads the document, builds the query file and the inputs of every benchmark, and checks that
// the nearby search answers what the plain scan answers everywhere it is asked.
bool prepare(BenchCity& c, int lineDirections, int stations, const QString& documentFile)
{
    // With no file named, the document is generated from the two sizes.
    if (documentFile.isEmpty()) {
        c.document = cityStaticDocument(lineDirections, stations);
    } else {
        QFile file(documentFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        c.document = file.readAll();
    }
    const auto reply = Json::parseObject(c.document);
    if (!reply)
        return false;
    const QJsonObject result = Json::object(*reply, QLatin1StringView("result"));
    c.lines = Json::array(result, QLatin1StringView("line"));
    c.stations = Json::array(result, QLatin1StringView("station"));
    // The floor is built from the same two arrays, so its rows come from the import's own input.
    c.floor = std::make_unique<StaticImportFloor>(c.lines, c.stations);

    for (const QJsonValue& g : c.lines) {
        const QJsonObject group = g.toObject();
        for (const QJsonValue& d : Json::array(group, QLatin1StringView("dires")))
            c.lineIds.push_back(Json::text(d.toObject(), QLatin1StringView("id")));
        const QString name = Json::text(group, QLatin1StringView("n"));
        // Checked after each group's directions are added: a named group is sampled when the id
        // count modulo 97 is 0 or 1. Each sample adds two entries, so at most 8 groups fill the
        // 16.
        if (c.typed.size() < 16 && !name.isEmpty() && c.lineIds.size() % 97 < 2) {
            c.typed.push_back(name.left(1));  // the first keystroke, and the second
            c.typed.push_back(name.left(2));
        }
    }
    int n = 0;
    for (const QJsonValue& g : c.stations) {
        for (const QJsonValue& s : Json::array(g.toObject(), QLatin1StringView("stas"))) {
            const QList<double> gps = Json::numberList(s.toObject(), QLatin1StringView("gps"));
            // n counts only stations with at least two gps values, so the 1st, 98th, 195th and
            // later such stations give points. The last value plus 0.0004 becomes lat and the
            // first minus 0.0003 becomes lon, slightly off the station.
            if (gps.size() >= 2 && n++ % 97 == 0)
                c.points.emplace_back(gps.last() + 0.0004, gps.first() - 0.0003);
        }
    }
    // An empty list would leave a benchmark nothing to cycle over (and a zero modulus), so prepare
    // fails instead.
    if (c.lineIds.empty() || c.typed.empty() || c.points.empty())
        return false;

    // The query city starts with no file and gets one full import.
    removeCityFile(kQueryCity);
    DataContext::setCurrentCityCode(kQueryCity);
    if (!importDocument(c.document))
        return false;
    FMDBCityStaticBusData db;
    Database plain;
    plain.open(AppPaths::documentFile(kQueryCity));
    size_t same = 0;
    for (const auto& [lat, lon] : c.points) {
        const QList<PoiListItem> a = db.searchNearByStationWithLat(lat, lon);
        const QList<PoiListItem> b = RawQueries::nearbyPlain(plain, lat, lon);
        bool equal = a.size() == b.size();
        for (qsizetype i = 0; equal && i < a.size(); ++i)
            equal = a[i]._id == b[i]._id && a[i].name == b[i].name && a[i].pos == b[i].pos;
        same += equal ? 1 : 0;
    }
    std::printf("nearby search: the same result as the plain scan at %zu of %zu points\n", same, c.points.size());
    // Returns false unless every point agrees.
    return same == c.points.size();
}

void printMemory(const BenchCity& c)
{
    const QString code = freshCity();
    // Measures the peak memory of one import into a fresh city, before any benchmark runs.
    const ProcessMemory::Peak peak = ProcessMemory::measure([&] { importDocument(c.document); });
    removeCityFile(code);
    const double mb = 1024.0 * 1024.0;
    // The 1.5 x limit is printed only for the reader. Where the counters cannot be read, the
    // figures show 0 and carry a note.
    std::printf("import peak memory: %.1f MB over the baseline, %.2f x the document's %.1f MB (limit 1.5 x)%s\n",
                peak.bytesOverBaseline / mb, peak.bytesOverBaseline / double(c.document.size()), c.document.size() / mb,
                peak.measured ? "" : " [not measured on this system]");
}

void printSummary(const std::map<std::string, MedianReporter::Median>& m)
{
    const auto at = [&](const std::string& name) {
        const auto it = m.find(name);
        // A benchmark that did not run, for instance one filtered out by a flag, reads as zeros.
        return it == m.end() ? MedianReporter::Median{} : it->second;
    };
    const auto ms = [](double us) { return us / 1000; };
    std::printf("\n--- medians (wall clock; processor time in brackets) and ratios ---\n");
    const auto import = at("BM_Import"), parse = at("BM_FloorParse"), insert = at("BM_FloorInsert");
    std::printf("import %.1f ms [%.1f]; floor %.1f ms [%.1f] = parse %.1f [%.1f] + insert %.1f [%.1f]\n",
                ms(import.real), ms(import.cpu), ms(parse.real + insert.real), ms(parse.cpu + insert.cpu),
                ms(parse.real), ms(parse.cpu), ms(insert.real), ms(insert.cpu));
    // Import time over the floor's parse plus insert; for example, 150 ms against 60 + 40 ms
    // prints 1.50.
    std::printf("  import / floor = %.2f [%.2f] (limit 1.50)\n", import.real / (parse.real + insert.real),
                import.cpu / (parse.cpu + insert.cpu));
    std::printf("import over the previous rows %.1f ms [%.1f]\n", ms(at("BM_ImportReplacing").real),
                ms(at("BM_ImportReplacing").cpu));
    const auto nearby = at("BM_Nearby"), plain = at("BM_NearbyPlain");
    std::printf("nearby %.1f us [%.1f]; plain statement %.1f us [%.1f]\n", nearby.real, nearby.cpu, plain.real,
                plain.cpu);
    // Plain time over nearby time; for example, 500 us against 50 us prints 10.0 x.
    std::printf("  speed-up = %.1f x [%.1f x] (at least 5)\n", plain.real / nearby.real, plain.cpu / nearby.cpu);
    for (const std::string q : {"BM_SelectLineWithLineName", "BM_SelectLineWithLineID"}) {
        const auto app = at(q), raw = at(q + "Raw");
        // c_str() + 3 drops the "BM_" prefix from the name.
        std::printf("%s median %.1f us [%.1f]; raw C %.1f us [%.1f]\n", q.c_str() + 3, app.real, app.cpu, raw.real,
                    raw.cpu);
        // The wrapper's extra cost in percent; for example, 12 us against 10 us raw prints +20.0
        // %.
        std::printf("  the wrapper adds %+.1f %% [%+.1f %%] (limit 20 %%)\n", (app.real / raw.real - 1) * 100,
                    (app.cpu / raw.cpu - 1) * 100);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The city flags are taken out here, and the remaining arguments go on to Qt and the benchmark
    // library.
    CityArgs args = cityArgs(argc, argv);
    const int lineDirections = args.lineDirections, stations = args.stations;
    const QString documentFile = args.documentFile;
    std::vector<char*>& rest = args.rest;
    int restCount = int(rest.size());
    QCoreApplication app(restCount, rest.data());
    QTemporaryDir home;
    // Set before prepare touches any city file, and the temporary directory lasts until main
    // returns.
    qputenv("KAVRI_HOME", home.path().toUtf8());

    BenchCity c;
    // The global must point to c before any benchmark function runs.
    city = &c;
    if (!prepare(c, lineDirections, stations, documentFile)) {
        std::fprintf(stderr, "could not prepare the city or the nearby results differ\n");
        return 1;
    }
    std::printf("document %.2f MB: %lld line groups, %lld station groups, %zu rows\n", c.document.size() / 1048576.0,
                qlonglong(c.lines.size()), qlonglong(c.stations.size()), c.floor->rowCount());
    printMemory(c);

    // Repetitions run in a shuffled order, so that a change in the machine's load while the
    // benchmark runs falls on both sides of each comparison alike.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Inserted right after the program name; the array is writable because the library takes char
    // pointers.
    rest.insert(rest.begin() + 1, interleave);
    restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    // The benchmarks are registered only after the flags have been read.
    registerAll();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The summary reads the medians the reporter kept during the run.
    printSummary(reporter.medians);
    benchmark::Shutdown();
    return 0;
}

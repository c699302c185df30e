/*
 * Tests that the static bus database lets readers see the last committed rows while an import's
 * transaction is open, and that objects on several threads can read together. A Gate, paired with
 * the SQL function hold and a temp trigger on t_lineStation, stops the import thread right after
 * its first stop row. The test then reads through a separate object, releases the gate, joins the
 * thread and checks that the new rows have replaced the old.
 */
#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <future>
#include <thread>

#include "tests/Data/StaticBusFixture.h"

namespace {

using ConcurrencyTest = StaticBusFixture;

// Holds the import inside its transaction: the first stop it writes calls this function,
// which waits until the test lets it go on.
struct Gate {
    // The import thread sets inside when it reaches the trigger; the test sets release to let it
    // go on. go is a shared future, so the held thread waits on release. entered makes only the
    // first call wait.
    std::promise<void> inside;
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    std::atomic<bool> entered{false};
};

void holdOnFirstCall(sqlite3_context* context, int, sqlite3_value**)
{
    auto* gate = static_cast<Gate*>(sqlite3_user_data(context));
    // exchange answers false only once, so later stop rows of the same import pass straight
    // through.
    if (!gate->entered.exchange(true)) {
        gate->inside.set_value();
        gate->go.wait();
    }
    sqlite3_result_null(context);
}

TEST_F(ConcurrencyTest, ReadersSeeTheLastCommittedRowsWhileAnImportIsOpen)
{
    importFixture();
    const QJsonArray newLines = QJsonDocument::fromJson(R"([{"n":"99路","dires":[{"dire":1,"id":"901",
        "stas":[{"id":"1001"},{"id":"1006"}]}]}])")
                                    .array();

    Gate gate;
    std::thread importThread;
    // Stays -1 until the import returns, then becomes 1 for success or 0 for failure.
    std::atomic<int> imported{-1};
    {
        // The lambda holds a shared pointer, so the importer outlives this block. The function and
        // the temp trigger exist only on the importer's connection, so only its inserts stop.
        auto importer = std::make_shared<FMDBCityStaticBusData>();
        sqlite3* handle = importer->dbFile().handle();
        ASSERT_EQ(sqlite3_create_function(handle, "hold", 0, SQLITE_UTF8, &gate, holdOnFirstCall, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(importer->dbFile().exec(
            QStringLiteral("create temp trigger hold_import after insert on t_lineStation begin select hold(); end")));
        importThread = std::thread(
            [importer, &newLines, &imported] { imported = importer->insertAllLineStationData(newLines) ? 1 : 0; });
    }
    gate.inside.get_future().wait();  // the old rows are deleted, the new line written, not committed

    FMDBCityStaticBusData reader;
    const StationTypePosWithLineMsg old = reader.selectLineWithLineID(QStringLiteral("101"));
    EXPECT_EQ(old.LineName, QStringLiteral("12路"));
    EXPECT_EQ(old.stations.size(), 3);
    EXPECT_TRUE(reader.selectLineWithLineID(QStringLiteral("901")).LineID.isEmpty());
    EXPECT_EQ(reader.selectLineWithLineName(QStringLiteral("")).size(), 8);
    EXPECT_EQ(reader.searchNearByStationWithLat(30.2, 120.1).size(), 4);
    // Still -1 here, which shows that these reads ran while the import was held.
    EXPECT_EQ(imported.load(), -1);

    gate.release.set_value();
    importThread.join();
    EXPECT_EQ(imported.load(), 1);
    EXPECT_EQ(reader.selectLineWithLineID(QStringLiteral("901")).stations.size(), 2);
    EXPECT_TRUE(reader.selectLineWithLineID(QStringLiteral("101")).stations.isEmpty());
    EXPECT_EQ(reader.selectLineWithLineName(QStringLiteral("")).size(), 1);
}

// The lines through a station and the nearby search run on worker threads, each with an
// object of its own, while the main thread searches.
TEST_F(ConcurrencyTest, ObjectsOnSeveralThreadsReadTogether)
{
    importFixture();
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&failures, t] {
            FMDBCityStaticBusData own;
            for (int i = 0; i < 50; ++i) {
                // Even-numbered threads expect 3 lines through the station, odd ones 4 nearby
                // stops; each wrong answer adds one failure.
                const bool ok = t % 2 == 0 ? own.searchLinepassWithStationName(QStringLiteral("火车站")).size() == 3
                                           : own.searchNearByStationWithLat(30.2, 120.1).size() == 4;
                failures += ok ? 0 : 1;
            }
        });
    }
    FMDBCityStaticBusData main;
    // The main thread meanwhile expects 5 lines from a name search with its own object.
    for (int i = 0; i < 50; ++i)
        failures += main.selectLineWithLineName(QStringLiteral("12")).size() == 5 ? 0 : 1;
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace

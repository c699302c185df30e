#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "Classes/App/StaticDataImport.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "tests/support/TestSupport.h"

namespace {

using Outcome = StaticDataImport::Outcome;

const QByteArray kLine = R"({"n": "12路", "t": 1, "py": "12lu", "dires": [{"dire": 1, "id": "101", "price": "2元",
    "time": ["06:00", "22:00"], "stas": [{"id": "1001"}, {"id": "1002"}]}]})";
const QByteArray kStation
    = R"({"n": "火车站", "t": 0, "py": "huochezhan", "stas": [{"id": "1001", "gps": [118.6, 24.9]}]})";

QByteArray document(int success, const QByteArray& lines, const QByteArray& stations)
{
    return "{\"success\": " + QByteArray::number(success) + ", \"result\": {\"line\": [" + lines + "], \"station\": ["
        + stations + "]}}";
}

// The same document as a server that answers in GBK sends it (the only non-ASCII characters of
// these documents are 路, 元, 火, 车 and 站).
QByteArray gbk(QByteArray utf8)
{
    const std::pair<const char*, const char*> codes[]
        = {{"路", "\xC2\xB7"}, {"元", "\xD4\xAA"}, {"火", "\xBB\xF0"}, {"车", "\xB3\xB5"}, {"站", "\xD5\xBE"}};
    for (const auto& [character, code] : codes)
        utf8.replace(character, code);
    return utf8;
}

class StaticDataImportTest : public ::testing::Test {
protected:
    void SetUp() override { DataContext::setCurrentCityCode(QStringLiteral("rongzhou")); }
    void TearDown() override { DataContext::setCurrentCityCode(QString()); }

    static bool hasLines() { return FMDBCityStaticBusData().isHaveData(); }

    TestSupport::ScopedAppHome home;
};

TEST_F(StaticDataImportTest, OutcomeByDocument)
{
    struct Case {
        const char* what;
        QByteArray body;
        Outcome outcome;
        bool lines;
    };
    const Case cases[] = {
        {"lines and stations", document(1, kLine, kStation), Outcome::Complete, true},
        {"lines without stations: only the lines decide", document(1, kLine, ""), Outcome::Complete, true},
        {"both lists empty: nothing happens", document(1, "", ""), Outcome::NothingToImport, false},
        {"stations without lines", document(1, "", kStation), Outcome::NotComplete, false},
        {"success 0", document(0, kLine, kStation), Outcome::NotComplete, false},
        {"success 2", document(2, kLine, kStation), Outcome::NotComplete, false},
        {"not JSON", "<html>busy</html>", Outcome::NotComplete, false},
        {"truncated", document(1, kLine, kStation).left(60), Outcome::NotComplete, false},
        {"an escape JSON does not have", document(1, R"({"n": "1路\x", "dires": []})", ""), Outcome::NotComplete,
         false},
        {"a number without its leading digit",
         document(1, kLine, R"({"n": "站", "stas": [{"id": "1", "gps": [.5, 24]}]})"), Outcome::NotComplete, false},
        {"not UTF-8: the names in GBK", gbk(document(1, kLine, kStation)), Outcome::NotComplete, false},
    };
    for (const Case& c : cases) {
        FMDBCityStaticBusData().deletedAllData();
        EXPECT_EQ(StaticDataImport::importBody(c.body, QStringLiteral("rongzhou")), c.outcome) << c.what;
        EXPECT_EQ(hasLines(), c.lines) << c.what;
    }
}

TEST_F(StaticDataImportTest, AnotherCitysDataNeverGoesIntoTheCurrentFile)
{
    EXPECT_EQ(StaticDataImport::importBody(document(1, kLine, kStation), QStringLiteral("xiamen")),
              Outcome::NotComplete);
    EXPECT_FALSE(hasLines());
    EXPECT_FALSE(QFile::exists(AppPaths::documentFile(QStringLiteral("xiamen"))));
}

TEST_F(StaticDataImportTest, AnImportOvertakenByALaterDownloadLeavesTheNewerTables)
{
    // The newer document got its turn first; the older one, let in after it, must not put the
    // older tables back under the newer checksum.
    const QByteArray older = document(1, kLine, kStation);
    QByteArray newer = older;
    newer.replace("12路", "15路");
    ASSERT_EQ(StaticDataImport::importBody(newer, QStringLiteral("rongzhou")), Outcome::Complete);
    EXPECT_EQ(StaticDataImport::importBody(older, QStringLiteral("rongzhou"), [] { return false; }),
              Outcome::NotComplete);
    EXPECT_EQ(FMDBCityStaticBusData().selectLineWithLineName(QStringLiteral("12")).size(), 0);
    EXPECT_EQ(FMDBCityStaticBusData().selectLineWithLineName(QStringLiteral("15")).size(), 1);
}

// The download hands the import the bytes it received, not text decoded by a guessed charset:
// a GBK body would otherwise be read as Latin-1 and stored with its names garbled.
TEST_F(StaticDataImportTest, TheAppImportsTheBytesItReceived)
{
    struct ImportListener : QObject, CallBackDelegate {
        void callBack() override { ++ended; }
        int ended = 0;
    } listener;
    FakeHttpClient http;
    HttpClient::setShared(&http);
    {
        kavriAppDelegate app;
        app.finishLoadlineStationDelegate = &listener;
        AreaDetail city;
        city.code = QStringLiteral("rongzhou");
        int imports = 0;
        for (const QByteArray& body : {gbk(document(1, kLine, kStation)), document(1, kLine, kStation)}) {
            app.loadCityBusLineDataWithCity(city);
            ASSERT_FALSE(http.sent().isEmpty());
            http.respond(http.last().id, body);
            ++imports;
            ASSERT_TRUE(TestSupport::waitUntil([&] { return listener.ended == imports; }));
            if (body.contains("\xD5\xBE")) {
                EXPECT_FALSE(hasLines());
                EXPECT_TRUE(FMDBCityStaticBusData().selectStationWithStationName(QStringLiteral("")).isEmpty());
            }
        }
    }
    HttpClient::setShared(nullptr);
    const QList<StationTypePos> stations = FMDBCityStaticBusData().selectStationWithStationName(QStringLiteral(""));
    ASSERT_EQ(stations.size(), 1);
    EXPECT_EQ(stations[0].name, QStringLiteral("火车站"));
}

// The city downloaded again while the import of its previous download still runs: that import
// failing is no failure of the download now under way, whose first failure waits 2 s, not 4 s.
TEST_F(StaticDataImportTest, ASupersededDownloadsFailureLeavesTheCurrentOneItsFirstPause)
{
    FakeHttpClient http;
    HttpClient::setShared(&http);
    {
        kavriAppDelegate app;
        AreaDetail city;
        city.code = QStringLiteral("rongzhou");
        app.setCurrentCityCode(city.code);
        app.loadCityBusLineDataWithCity(city);
        ASSERT_EQ(http.sent().size(), 1);
        // Its import decides on a thread of its own, and is heard of only after the next start.
        http.respond(http.last().id, "<html>busy</html>");
        app.loadCityBusLineDataWithCity(city);
        ASSERT_EQ(http.sent().size(), 2);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.isImporting(); }));
        TestSupport::waitUntil([] { return false; }, 100);
        ASSERT_EQ(http.sent().size(), 2);

        QElapsedTimer sinceFailure;
        sinceFailure.start();
        http.respond(http.last().id, QByteArray(), 500);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return http.sent().size() == 3; }, 6000));
        EXPECT_GE(sinceFailure.elapsed(), 1800);
        EXPECT_LT(sinceFailure.elapsed(), 3500);
    }
    HttpClient::setShared(nullptr);
}

}  // namespace

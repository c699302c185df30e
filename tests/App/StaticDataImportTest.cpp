#include <gtest/gtest.h>

#include <QFile>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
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

}  // namespace

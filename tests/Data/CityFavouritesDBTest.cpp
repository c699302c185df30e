#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Classes/Data/DB/HistoryDBManger.h"
#include "Classes/Data/DB/LineCollectionDBManager.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/testing/FakeClock.h"
#include "tests/Data/LocalDBTestSupport.h"

namespace {

const QString kStations = QStringLiteral("station_collection");
const QString kCity = CityHome::cityFile(QStringLiteral("rongzhou"));

bool isTimeText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}$)"));
    return form.match(text).hasMatch();
}

StationCollection station(const QString& name, int id)
{
    StationCollection s;
    s.staName = name;
    s.stationID = id;
    return s;
}

TEST(StationCollectionDBManagerTest, SavingTwiceRefreshesTimeAndIdOfTheOneRow)
{
    CityHome city;
    FakeClock clock(QDateTime(QDate(2015, 12, 31), QTime(23, 59, 58)));
    ScopedService<Clock> useClock(clock);
    StationCollectionDBManager manager(kStations);
    ASSERT_TRUE(manager.saveToDBIfSuccess(station(QStringLiteral("文一路"), 11)));
    EXPECT_EQ(manager.getAllRecord().value(0).saveTime, QStringLiteral("2015/12/31 23:59:58"));

    // Across New Year: calendar years, so the texts still sort by time.
    clock.advanceSeconds(3);
    ASSERT_TRUE(manager.saveToDBIfSuccess(station(QStringLiteral("文一路"), 12)));
    const QList<StationCollection> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].stationID, 12);
    EXPECT_EQ(all[0].saveTime, QStringLiteral("2016/01/01 00:00:01"));

    EXPECT_TRUE(manager.isCollectedByKeyword(QStringLiteral("文一路")));
    EXPECT_EQ(manager.getRecordByStationName(QStringLiteral("文一路")).stationID, 12);
    const StationCollection none = manager.getRecordByStationName(QStringLiteral("文二路"));
    EXPECT_TRUE(none.staName.isEmpty());
    EXPECT_EQ(none.stationID, 0);
    EXPECT_FALSE(manager.isCollectedByKeyword(QStringLiteral("文二路")));

    EXPECT_TRUE(manager.deleteRecordWithKeyword(QStringLiteral("文一路")));
    EXPECT_TRUE(manager.getAllRecord().isEmpty());
}

TEST(StationCollectionDBManagerTest, AwkwardNamesRoundTripAndMatchOnlyThemselves)
{
    CityHome city;
    StationCollectionDBManager manager(kStations);
    int id = 0;
    for (const QString& name : awkwardNames())
        ASSERT_TRUE(manager.saveToDBIfSuccess(station(name, ++id))) << name.toStdString();
    id = 0;
    for (const QString& name : awkwardNames()) {
        EXPECT_EQ(manager.getRecordByStationName(name).stationID, ++id) << name.toStdString();
        EXPECT_EQ(manager.getRecordByStationName(name).staName, name);
    }
    EXPECT_FALSE(manager.isCollectedByKeyword(QStringLiteral("A%B")));
    EXPECT_EQ(manager.getAllRecord().size(), awkwardNames().size());
}

TEST(StationCollectionDBManagerTest, TheOldLayoutIsDroppedWhereverItIsFoundAndTheFlagIsSet)
{
    const struct {
        const char* name;
        bool flagBefore;
        const char* tableOnFile;  // nullptr: no table yet
        bool rowKept;
    } cases[] = {
        {"fresh install", false, nullptr, false},
        {"old layout", false, "CREATE TABLE station_collection (NAME TEXT PRIMARY KEY, TIME TEXT)", false},
        {"old layout of another city after the flag", true,
         "CREATE TABLE station_collection (NAME TEXT PRIMARY KEY, TIME TEXT)", false},
        {"current layout after a settings reset", false,
         "CREATE TABLE station_collection (NAME TEXT PRIMARY KEY, TIME TEXT,STATIONID INTEGER)", true},
        {"current layout", true, "CREATE TABLE station_collection (NAME TEXT PRIMARY KEY, TIME TEXT,STATIONID INTEGER)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CityHome city;
        UserDefaults::standard().setBool(QStringLiteral("lowVersion3"), c.flagBefore);
        if (c.tableOnFile) {
            ASSERT_TRUE(rawExec(kCity, QString::fromLatin1(c.tableOnFile)));
            ASSERT_TRUE(
                rawExec(kCity, QStringLiteral("INSERT INTO station_collection (NAME, TIME) VALUES ('留下', 't')")));
        }
        StationCollectionDBManager manager(kStations);
        EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("lowVersion3")));
        EXPECT_EQ(manager.isCollectedByKeyword(QStringLiteral("留下")), c.rowKept);
        EXPECT_TRUE(manager.saveToDBIfSuccess(station(QStringLiteral("新"), 3)));
        EXPECT_EQ(manager.getRecordByStationName(QStringLiteral("新")).stationID, 3);
    }
}

TEST(StationCollectionDBManagerTest, AManagerKeepsTheFileOfTheCityCurrentWhenItWasMade)
{
    CityHome city(QStringLiteral("A"));
    StationCollectionDBManager madeInA(kStations);
    DataContext::setCurrentCityCode(QStringLiteral("B"));
    ASSERT_TRUE(madeInA.saveToDBIfSuccess(station(QStringLiteral("甲"), 1)));
    EXPECT_FALSE(StationCollectionDBManager(kStations).isCollectedByKeyword(QStringLiteral("甲")));
    DataContext::setCurrentCityCode(QStringLiteral("A"));
    EXPECT_TRUE(StationCollectionDBManager(kStations).isCollectedByKeyword(QStringLiteral("甲")));
}

Sta2StaCollection journey(const QString& from, const QString& to, int solutionId)
{
    Sta2StaCollection j;
    j.fromStationName = from;
    j.toStationName = to;
    j.solutionId = solutionId;
    j.fromLineNames = QStringLiteral("1路\\K2路");
    j.toLineNames = QStringLiteral("55路");
    return j;  // no transfer station: stored as NULL, read back empty
}

TEST(Sta2StaCollectionDBManagerTest, AJourneyIsSavedOncePerSolutionAndDeletedByItsKey)
{
    CityHome city;
    Sta2StaCollectionDBManager manager(QStringLiteral("sta2sta_collection"));
    const QString from = awkwardNames()[0];
    const QString to = awkwardNames()[3];
    ASSERT_TRUE(manager.saveToDBIfSuccess(journey(from, to, 1)));
    EXPECT_FALSE(manager.saveToDBIfSuccess(journey(from, to, 1)));
    ASSERT_TRUE(manager.saveToDBIfSuccess(journey(from, to, 2)));
    ASSERT_TRUE(manager.saveToDBIfSuccess(journey(awkwardNames()[2], awkwardNames()[1], 1)));

    const Sta2StaCollection back = manager.getRecordByFromStationName(from, to, 2);
    EXPECT_EQ(back.fromStationName, from);
    EXPECT_EQ(back.toStationName, to);
    EXPECT_EQ(back.solutionId, 2);
    EXPECT_EQ(back.fromLineNames, QStringLiteral("1路\\K2路"));
    EXPECT_EQ(back.toLineNames, QStringLiteral("55路"));
    EXPECT_TRUE(back.switchName.isEmpty());
    EXPECT_FALSE(back.switchName.isNull());
    EXPECT_EQ(rawValue(kCity, QStringLiteral("SELECT SWITCH_NAME FROM sta2sta_collection")), QStringLiteral("<NULL>"));
    EXPECT_TRUE(isTimeText(back.saveTime));

    EXPECT_TRUE(manager.isCollectedFromStationName(awkwardNames()[2], awkwardNames()[1], 1));
    EXPECT_FALSE(manager.isCollectedFromStationName(to, from, 1));
    EXPECT_FALSE(manager.isCollectedFromStationName(from, to, 3));
    EXPECT_TRUE(manager.getRecordByFromStationName(from, to, 3).fromStationName.isEmpty());

    EXPECT_TRUE(manager.deleteRecordWithFromStationName(from, to, 1));
    EXPECT_FALSE(manager.isCollectedFromStationName(from, to, 1));
    EXPECT_EQ(manager.getAllRecord().size(), 2);
}

TEST(LineCollectionDBManagerTest, OlderFavouriteLinesAreListedFoundAndDeleted)
{
    CityHome city;
    LineCollectionDBManager manager(QStringLiteral("line_collection"));
    LineCollection line;
    line.name = QStringLiteral("K2路");
    line.fromSta = awkwardNames()[0];
    line.toSta = awkwardNames()[2];
    line.lineId = 7;
    line.sId = 70;
    ASSERT_TRUE(manager.saveToDBIfSuccess(line));
    EXPECT_FALSE(manager.saveToDBIfSuccess(line));

    const QList<LineCollection> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].name, line.name);
    EXPECT_EQ(all[0].fromSta, line.fromSta);
    EXPECT_EQ(all[0].toSta, line.toSta);
    EXPECT_EQ(all[0].currentSta, QStringLiteral(""));
    EXPECT_EQ(all[0].lineId, 7);
    EXPECT_EQ(all[0].sId, 70);
    EXPECT_TRUE(isTimeText(all[0].saveTime));

    EXPECT_TRUE(manager.isCollectedByLid(7, 70));
    EXPECT_FALSE(manager.isCollectedByLid(7, 71));
    EXPECT_TRUE(manager.getRecordByLid(8, 70).name.isEmpty());
    EXPECT_TRUE(manager.deleteRecordWithLid(7, 70));
    EXPECT_TRUE(manager.getAllRecord().isEmpty());
}

TEST(HistoryDBMangerTest, ASecondSaveRefreshesTheTimeAndTheLatestComesFirst)
{
    CityHome city;
    FakeClock clock(QDateTime(QDate(2015, 12, 31), QTime(23, 59, 0)));
    ScopedService<Clock> useClock(clock);
    HistoryDBManger manager(QStringLiteral("history"));
    ASSERT_TRUE(manager.saveToDBIfSuccess(QStringLiteral("旧")));
    clock.advanceSeconds(30);
    ASSERT_TRUE(manager.saveToDBIfSuccess(awkwardNames()[1]));
    clock.advanceSeconds(60);
    ASSERT_TRUE(manager.saveToDBIfSuccess(QStringLiteral("旧")));

    const QList<BaseHistoryItem> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].name, QStringLiteral("旧"));
    EXPECT_EQ(all[0].time, QStringLiteral("2016/01/01 00:00:30"));
    EXPECT_EQ(all[1].name, awkwardNames()[1]);
    EXPECT_EQ(all[1].time, QStringLiteral("2015/12/31 23:59:30"));
}

}  // namespace

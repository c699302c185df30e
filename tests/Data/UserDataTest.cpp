/*
 * Exercises FMDBUserData, which keeps favourite lines and line, station, end-point and journey
 * histories per city in the userdata SQLite file. The fixture makes city A current before each
 * test and clears city and position afterwards. Tests switch cities with inCity and make a new
 * FMDBUserData, relying on each instance keeping the city that was current when it was made.
 * Helpers reduce each list query to ids or names, so order and city filtering compare as plain
 * lists. rawFile opens the same file without the class to check stored NULLs, times and schema.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <atomic>
#include <thread>

#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "tests/support/TestSupport.h"

namespace {

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { inCity("A"); }
    // Clearing city and position keeps the next test from starting in city B or with coordinates
    // set by an earlier test.
    void TearDown() override
    {
        DataContext::setCurrentCityCode(QString());
        DataContext::setCurrentLat(0);
        DataContext::setCurrentLon(0);
    }

    static void inCity(const char* code) { DataContext::setCurrentCityCode(QString::fromLatin1(code)); }

    // The file as another program would read it.
    static Database rawFile()
    {
        // This is the same file FMDBUserData uses, so raw statements here see and change the rows
        // the class reads.
        Database db;
        db.open(AppPaths::documentFile("userdata"));
        return db;
    }

    static QStringList lineHistoryIds(FMDBUserData& db)
    {
        QStringList ids;
        for (const LineHistory& line : db.selectLinesHistory())
            ids.append(line.lineId);
        return ids;
    }

    static QStringList stationHistoryIds(FMDBUserData& db)
    {
        QStringList ids;
        for (const StationHistory& station : db.selectStationsHistory())
            ids.append(station.sid);
        return ids;
    }

    // Favourite ids come back as ints even though the lid column is text.
    static QList<int> favouriteIds(FMDBUserData& db)
    {
        QList<int> ids;
        for (const LineCollection& line : db.getAllCollection())
            ids.append(line.lineId);
        return ids;
    }

    static QStringList endPointNames(FMDBUserData& db)
    {
        QStringList names;
        for (const TransferPoi& poi : db.arrayOfTransferPoiHistory())
            names.append(poi.name);
        return names;
    }

    static QStringList journeyNames(FMDBUserData& db)
    {
        QStringList names;
        for (const auto& [from, to] : db.selectTransferHistory())
            names.append(from.name + "->" + to.name);
        return names;
    }

    // setType runs first because it may fill name and pos itself, as MyPosition does; the
    // assignments after it then win. The default pos is longitude, then latitude.
    static TransferPoi point(const QString& name, int type, QStringList pos = {"121.4", "31.2"})
    {
        TransferPoi poi;
        poi.setType(type);
        poi.name = name;
        poi.pos = pos;
        return poi;
    }

    // Every test expects to begin with no userdata rows; this member gives each test its own app
    // home.
    TestSupport::ScopedAppHome home;
};

TEST_F(UserDataTest, FileKeepsItsStoredLayout)
{
    FMDBUserData userData;
    Database db = rawFile();
    // Constructing userData alone creates the five tables, and ordering by rowid lists them in
    // creation order.
    Statement st = db.prepare("select name, sql from sqlite_master where type = 'table' order by rowid");
    QStringList tables;
    QStringList sql;
    while (st.next()) {
        tables.append(st.text(0));
        sql.append(st.text(1));
    }
    EXPECT_EQ(
        tables,
        (QStringList{"lineCollection", "lineHistory", "stationHistory", "transferPoiHistory", "transferHistory"}));
    // SQLite keeps each creating text from the table name on.
    const QStringList expected{
        "CREATE TABLE lineCollection (lid text not null, lineName text, toStationName text, cityCode text not null, "
        "primary key(lid))",
        "CREATE TABLE lineHistory(lid text not null,lineName text,toStationName text,cityCode text not null, "
        "ordertime TimeStamp DEFAULT (datetime('now','localtime')), primary key(lid))",
        "CREATE TABLE stationHistory(sid text not null,stationName text,cityCode text not null, ordertime TimeStamp "
        "DEFAULT (datetime('now','localtime')), primary key(sid))",
        "CREATE TABLE transferPoiHistory(poiName text not null, poiType integer not null, poilat text, poiLon text, "
        "cityCode text not null, ordertime TimeStamp DEFAULT (datetime('now','localtime')), primary key(poiName))",
        "CREATE TABLE transferHistory(fromStationName text not null, fromStationType integer not null, "
        "fromStationLat text, fromStationLon text, toStationName text not null, toStationType integer not null, "
        "toStationLat text, toStationLon text, cityCode text not null, ordertime TimeStamp DEFAULT "
        "(datetime('now','localtime')), primary key (fromStationName, toStationName))",
    };
    // Matching the creating text pins the column names, the local-time ordertime default and the
    // primary keys. None of the keys includes cityCode, which is why a second city cannot save an
    // id the first city already holds.
    EXPECT_EQ(sql, expected);
}

TEST_F(UserDataTest, FavouritesSavedOnceListedNewestFirstForTheirCity)
{
    FMDBUserData a;
    // The id is accepted as int or string, and both are stored in the text lid column.
    EXPECT_TRUE(a.saveLineCollectionWithLineName("12路", 12, "西站"));
    EXPECT_TRUE(a.saveLineCollectionWithLineName("5路", QStringLiteral("5"), "北门"));
    // A second save of the same lid returns false instead of updating the row.
    EXPECT_FALSE(a.saveLineCollectionWithLineName("12路", 12, "西站"));
    // Newest first: 5 was saved after 12.
    EXPECT_EQ(favouriteIds(a), (QList<int>{5, 12}));
    const LineCollection newest = a.getAllCollection().first();
    EXPECT_EQ(newest.name, QStringLiteral("5路"));
    EXPECT_EQ(newest.toSta, QStringLiteral("北门"));
    EXPECT_TRUE(a.isCollectedWithIntLid(12));
    EXPECT_TRUE(a.isCollectedWithLid("5"));
    EXPECT_FALSE(a.isCollectedWithIntLid(7));

    inCity("B");
    FMDBUserData b;
    // b was made in city B, so A's rows are hidden from it even though they share the file.
    EXPECT_TRUE(b.getAllCollection().isEmpty());
    EXPECT_FALSE(b.isCollectedWithIntLid(12));
    EXPECT_FALSE(b.saveLineCollectionWithLineName("12路", 12, "东站"));  // the file's key has no city

    // A missing destination is stored as nothing and read back empty
    EXPECT_TRUE(b.saveLineCollectionWithLineName("夜1路", 88, QString()));
    EXPECT_TRUE(b.getAllCollection().first().toSta.isEmpty());
    Database raw = rawFile();
    Statement st = raw.prepare("select toStationName is null from lineCollection where lid = '88'");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.intValue(0), 1);
}

// A line id names a line of one city: another city's line with the same number is another line.
TEST_F(UserDataTest, DeletingOrRenumberingInOneCityLeavesTheOther)
{
    FMDBUserData a;
    ASSERT_TRUE(a.saveLineCollectionWithLineName("5路", 5, "北门"));
    ASSERT_TRUE(a.saveLineHistoryWithLineName("5路", "5", "北门"));
    inCity("B");
    FMDBUserData b;
    ASSERT_TRUE(b.saveLineCollectionWithLineName("6路", 6, "南门"));

    // Each delete and renumber from b is limited to city B, so A's favourite and history with lid
    // 5 survive all four calls.
    b.deleteCollectionWithLid(5);
    b.updateLineCollectionIdByLid("5", "50");
    b.updateLineHistoryIdByLid("5", "50");
    b.deleteLineHistoryWithlid("5");
    EXPECT_EQ(favouriteIds(a), (QList<int>{5}));
    EXPECT_EQ(lineHistoryIds(a), (QStringList{"5"}));

    EXPECT_TRUE(b.deleteCollectionWithLid(6));
    EXPECT_TRUE(b.getAllCollection().isEmpty());

    // From a, the same renumbering moves both the favourite and the history row from 5 to 50.
    a.updateLineCollectionIdByLid("5", "50");
    a.updateLineHistoryIdByLid("5", "50");
    EXPECT_EQ(favouriteIds(a), (QList<int>{50}));
    EXPECT_EQ(lineHistoryIds(a), (QStringList{"50"}));
}

TEST_F(UserDataTest, HistoriesKeepTheNewestTenLinesAndFiveStations)
{
    FMDBUserData db;
    // Eleven saves in a row, well within one second
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(db.saveLineHistoryWithLineName(QString("%1路").arg(i), QString::number(i), "西站"));
    // The eleventh save trims the oldest row, leaving ten. The saves may share one ordertime
    // second, so the order 11 down to 2 shows that ties are broken by insertion, newest first.
    EXPECT_EQ(lineHistoryIds(db), (QStringList{"11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}));
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(db.saveStationHistoryWithStationName(QString("站%1").arg(i), QString::number(i)));
    // Stations keep only five, so the sixth save drops 1.
    EXPECT_EQ(stationHistoryIds(db), (QStringList{"6", "5", "4", "3", "2"}));

    // Rows sharing their time: the one saved first goes
    Database raw = rawFile();
    // Giving all ten rows one time forces a tie. When 12 pushes the count to eleven, the earliest
    // inserted of the tied rows, 2, is removed.
    ASSERT_TRUE(raw.exec("update lineHistory set ordertime = '2020-01-01 08:00:00'"));
    ASSERT_TRUE(db.saveLineHistoryWithLineName("12路", "12", "西站"));
    EXPECT_EQ(lineHistoryIds(db), (QStringList{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));

    // Another city's history neither counts nor is trimmed
    inCity("B");
    FMDBUserData b;
    ASSERT_TRUE(b.saveLineHistoryWithLineName("99路", "99", QString()));
    EXPECT_EQ(lineHistoryIds(b), (QStringList{"99"}));
    // A null destination comes back as an empty text.
    EXPECT_TRUE(b.selectLinesHistory().first().toStationName.isEmpty());
    // A still has ten rows: B's save neither counted toward A's limit nor trimmed it.
    EXPECT_EQ(lineHistoryIds(db).size(), 10);
}

TEST_F(UserDataTest, SavingAgainAnswersNoAndTheRefreshMovesTheRowToTheTop)
{
    FMDBUserData db;
    for (const char* id : {"1", "2", "3"}) {
        ASSERT_TRUE(db.saveLineHistoryWithLineName("线", id, "站"));
        ASSERT_TRUE(db.saveStationHistoryWithStationName("站", id));
        ASSERT_TRUE(db.insertTransferPoiHistory(point(id, TransferPoi::BusStation)));
        ASSERT_TRUE(db.saveTransferHistoryWithFromStation(point(id, TransferPoi::BusStation),
                                                          point("终点", TransferPoi::MapPlace)));
    }
    // A repeat save returns false and does not move the row; the update...Time calls below do
    // that.
    EXPECT_FALSE(db.saveLineHistoryWithLineName("线", "1", "站"));
    EXPECT_FALSE(db.saveStationHistoryWithStationName("站", "1"));
    EXPECT_FALSE(db.insertTransferPoiHistory(point("1", TransferPoi::BusStation)));
    EXPECT_FALSE(db.saveTransferHistoryWithFromStation(point("1", TransferPoi::BusStation),
                                                       point("终点", TransferPoi::MapPlace)));

    db.updateLineHistoryTimeByLid("1");
    db.updateStationHistoryTimeBySid("1");
    db.updateTransferPoiHistoryTimeByName("1");
    db.updateTransferHistoryTimeByFromName("1", "终点");
    // The refreshed 1 goes to the top, while 3 and 2 keep their newest-first order.
    EXPECT_EQ(lineHistoryIds(db), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(stationHistoryIds(db), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(endPointNames(db), (QStringList{"1", "3", "2"}));
    EXPECT_EQ(journeyNames(db), (QStringList{"1->终点", "3->终点", "2->终点"}));

    // Another city's save is refused by this city's key, and its refresh renews this city's
    // row, which the other city's lists still do not show
    inCity("B");
    FMDBUserData b;
    EXPECT_FALSE(b.saveLineHistoryWithLineName("线", "2", "站"));
    EXPECT_FALSE(b.saveStationHistoryWithStationName("站", "2"));
    EXPECT_FALSE(b.insertTransferPoiHistory(point("2", TransferPoi::BusStation)));
    EXPECT_FALSE(b.saveTransferHistoryWithFromStation(point("2", TransferPoi::BusStation),
                                                      point("终点", TransferPoi::MapPlace)));
    b.updateLineHistoryTimeByLid("2");
    b.updateStationHistoryTimeBySid("2");
    b.updateTransferPoiHistoryTimeByName("2");
    b.updateTransferHistoryTimeByFromName("2", "终点");
    EXPECT_TRUE(b.selectLinesHistory().isEmpty());
    EXPECT_TRUE(b.selectStationsHistory().isEmpty());
    EXPECT_TRUE(b.arrayOfTransferPoiHistory().isEmpty());
    EXPECT_TRUE(b.selectTransferHistory().isEmpty());
    // 2 now leads in A because b's refresh renewed A's row, with 1 next from the earlier refresh.
    EXPECT_EQ(lineHistoryIds(db), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(stationHistoryIds(db), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(endPointNames(db), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(journeyNames(db), (QStringList{"2->终点", "1->终点", "3->终点"}));
}

TEST_F(UserDataTest, NamesWithQuotesAndWildcardsRoundTrip)
{
    // Each name carries a mark that toSQLString treats specially: a quote, double quotes, percent,
    // underscore, slash, brackets and ampersand.
    const QStringList names{"O'Brien路", "say \"hi\"", "100%", "A_B", "C/[D]&E"};
    FMDBUserData db;
    for (int i = 0; i < names.size(); ++i) {
        const QString id = QString::number(i + 1);
        ASSERT_TRUE(db.saveLineCollectionWithLineName(names[i], i + 1, names[i])) << names[i].toStdString();
        ASSERT_TRUE(db.saveLineHistoryWithLineName(names[i], id, names[i]));
        ASSERT_TRUE(db.saveStationHistoryWithStationName(names[i], id));
        ASSERT_TRUE(db.insertTransferPoiHistory(point(names[i], TransferPoi::MapPlace)));
        ASSERT_TRUE(db.saveTransferHistoryWithFromStation(point(names[i], TransferPoi::BusStation),
                                                          point(names[i], TransferPoi::MapPlace)));
    }
    // All lists are newest first, so each expected order is the saving order reversed.
    QStringList reversed(names.rbegin(), names.rend());
    QStringList favourites, lines, destinations, stations, journeys;
    for (const LineCollection& line : db.getAllCollection()) {
        favourites.append(line.name);
        destinations.append(line.toSta);
    }
    for (const LineHistory& line : db.selectLinesHistory())
        lines.append(line.lineName);
    for (const StationHistory& station : db.selectStationsHistory())
        stations.append(station.stationName);
    for (const QString& name : reversed)
        journeys.append(name + "->" + name);
    EXPECT_EQ(favourites, reversed);
    EXPECT_EQ(destinations, reversed);
    EXPECT_EQ(lines, reversed);
    EXPECT_EQ(stations, reversed);
    EXPECT_EQ(endPointNames(db), reversed);
    EXPECT_EQ(journeyNames(db), journeys);

    // The refresh finds names as they were saved
    db.updateTransferHistoryTimeByFromName("A_B", "A_B");
    db.updateTransferPoiHistoryTimeByName("100%");
    EXPECT_EQ(journeyNames(db).first(), QStringLiteral("A_B->A_B"));
    EXPECT_EQ(endPointNames(db).first(), QStringLiteral("100%"));
    // A name containing a quote still finds its row, so exactly one end point is deleted.
    EXPECT_TRUE(db.deleteTransferPoiHistoryWithName("O'Brien路"));
    EXPECT_EQ(endPointNames(db).size(), names.size() - 1);
}

TEST_F(UserDataTest, JourneyPointsComeBackAsStored)
{
    DataContext::setCurrentLat(31.25);
    DataContext::setCurrentLon(121.5);
    TransferPoi mine;
    mine.setType(TransferPoi::MyPosition);
    // setType(MyPosition) fills the name and a longitude-first pos from the current position.
    EXPECT_EQ(mine.name, QStringLiteral("我的位置"));
    EXPECT_EQ(mine.pos, (QStringList{"121.5", "31.25"}));
    mine.name = QStringLiteral("家");  // whatever name is stored, it comes back as the own position

    // With a single coordinate the point has no latitude, and both stored coordinates become NULL,
    // as the raw check below shows.
    const TransferPoi nowhere = point("地图上的点", TransferPoi::MapPlace, {"121.4"});
    FMDBUserData db;
    ASSERT_TRUE(db.saveTransferHistoryWithFromStation(mine, nowhere));
    ASSERT_TRUE(db.insertTransferPoiHistory(nowhere));

    DataContext::setCurrentLat(0);  // the rider moved out of reach: stored coordinates still come back
    const auto journeys = db.selectTransferHistory();
    ASSERT_EQ(journeys.size(), 1);
    const auto& [from, to] = journeys.first();
    // The from point comes back as the own position, with its fixed name and the coordinates saved
    // earlier, not 家 and not the moved position.
    EXPECT_EQ(from.type(), TransferPoi::MyPosition);
    EXPECT_EQ(from.name, QStringLiteral("我的位置"));
    EXPECT_EQ(from.pos, (QStringList{"121.5", "31.25"}));
    EXPECT_EQ(to.type(), TransferPoi::MapPlace);
    EXPECT_EQ(to.name, QStringLiteral("地图上的点"));
    ASSERT_EQ(to.pos.size(), 2);
    // NULL coordinates read back as two empty strings, which keeps pos two elements long.
    EXPECT_TRUE(to.pos[0].isEmpty());
    EXPECT_TRUE(to.pos[1].isEmpty());
    const TransferPoi endPoint = db.arrayOfTransferPoiHistory().first();
    EXPECT_EQ(endPoint.pos, (QStringList{QString(), QString()}));

    Database raw = rawFile();
    // The raw columns show the from point's latitude stored as text and the to point's coordinates
    // as NULL.
    Statement st = raw.prepare("select toStationLat is null and toStationLon is null and fromStationLat = '31.25' "
                               "from transferHistory");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.intValue(0), 1);
    Statement poi = raw.prepare("select poilat is null and poiLon is null from transferPoiHistory");
    ASSERT_TRUE(poi.next());
    EXPECT_EQ(poi.intValue(0), 1);
}

TEST_F(UserDataTest, ClearingJourneysEmptiesEveryCityAndAnEndPointDeleteStaysInTheCity)
{
    FMDBUserData a;
    ASSERT_TRUE(a.saveTransferHistoryWithFromStation(point("东站", 3), point("西站", 3)));
    ASSERT_TRUE(a.insertTransferPoiHistory(point("东站", 3)));
    inCity("B");
    FMDBUserData b;
    ASSERT_TRUE(b.saveTransferHistoryWithFromStation(point("北门", 3), point("南门", 3)));
    // Deleting an end point by name is limited to city B, so A's 东站 stays.
    b.deleteTransferPoiHistoryWithName("东站");
    EXPECT_EQ(endPointNames(a), (QStringList{"东站"}));
    // Clearing journeys is not limited by city, so A's journey goes too. End points live in a
    // separate table and stay.
    EXPECT_TRUE(b.clearTransferHistory());
    EXPECT_TRUE(b.selectTransferHistory().isEmpty());
    EXPECT_TRUE(a.selectTransferHistory().isEmpty());
    EXPECT_EQ(endPointNames(a), (QStringList{"东站"}));

    ASSERT_TRUE(a.saveTransferHistoryWithFromStation(point("东站", 3), point("西站", 3)));
    // Only a known table name is accepted: the schema table and a name carrying a second statement
    // both return false and delete nothing.
    EXPECT_FALSE(b.deleteAllDataFromTable("sqlite_master"));
    EXPECT_FALSE(b.deleteAllDataFromTable("transferHistory; drop table lineCollection"));
    EXPECT_EQ(journeyNames(a), (QStringList{"东站->西站"}));
    // Like the clear above, the table-wide delete empties every city's journeys.
    EXPECT_TRUE(b.deleteAllDataFromTable("transferHistory"));
    EXPECT_TRUE(a.selectTransferHistory().isEmpty());
}

TEST_F(UserDataTest, DroppedHistoriesComeBackEmptyAndFavouritesStay)
{
    {
        FMDBUserData db;
        ASSERT_TRUE(db.saveLineHistoryWithLineName("12路", "12", "西站"));
        ASSERT_TRUE(db.saveStationHistoryWithStationName("北门", "7"));
        ASSERT_TRUE(db.saveLineCollectionWithLineName("12路", 12, "西站"));
        // Only the two history tables are dropped, so this instance can no longer save history.
        db.dropLineAndStationHistoryTable();
        EXPECT_FALSE(db.saveLineHistoryWithLineName("5路", "5", "北门"));
    }
    // A new instance creates the history tables again, empty, and the favourite saved before the
    // drop remains.
    FMDBUserData db;
    EXPECT_TRUE(db.selectLinesHistory().isEmpty());
    EXPECT_TRUE(db.selectStationsHistory().isEmpty());
    EXPECT_EQ(favouriteIds(db), (QList<int>{12}));
    EXPECT_TRUE(db.saveLineHistoryWithLineName("5路", "5", "北门"));
}

TEST_F(UserDataTest, UnopenableFileAnswersQuietly)
{
    ASSERT_TRUE(QDir().mkpath(AppPaths::documentFile("userdata")));  // a folder where the file belongs
    FMDBUserData db;
    // With a folder occupying the path, every call returns false or an empty list, and the update
    // below returns without crashing.
    EXPECT_FALSE(db.saveLineCollectionWithLineName("12路", 12, "西站"));
    EXPECT_FALSE(db.saveLineHistoryWithLineName("12路", "12", "西站"));
    EXPECT_FALSE(db.isCollectedWithIntLid(12));
    EXPECT_TRUE(db.getAllCollection().isEmpty());
    EXPECT_TRUE(db.selectTransferHistory().isEmpty());
    db.updateLineHistoryTimeByLid("12");
}

TEST_F(UserDataTest, WorkerWritesWhileTheMainThreadReads)
{
    constexpr int kSaves = 150;
    std::atomic<int> saved{0};
    std::atomic<bool> done{false};
    // The worker opens its own FMDBUserData on its thread and writes while the main thread's
    // instance reads the same file.
    std::thread worker([&] {
        FMDBUserData db;
        for (int i = 0; i < kSaves; ++i) {
            if (db.insertTransferPoiHistory(point(QString("地点%1").arg(i), TransferPoi::MapPlace)))
                ++saved;
        }
        done = true;
    });
    FMDBUserData reader;
    qsizetype seen = 0;
    int reads = 0;
    bool shrank = false;
    // Reading at least once, and until the worker is done, makes the reads overlap the writes.
    while (!done || reads == 0) {
        const qsizetype now = reader.arrayOfTransferPoiHistory().size();
        shrank = shrank || now < seen;  // a read turned away by the writer would come back empty
        seen = now;
        ++reads;
    }
    worker.join();
    // All 150 inserts succeeded, so no write was refused while reads ran.
    EXPECT_EQ(saved.load(), kSaves);
    EXPECT_FALSE(shrank);
    EXPECT_EQ(reader.arrayOfTransferPoiHistory().size(), kSaves);
}

}  // namespace

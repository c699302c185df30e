/*
 * Tests how FMDBCityStaticBusData creates and fills the static bus file of the current city: the
 * line number taken from a name, the table layout, each row stored by an import of the fixture,
 * replacement by a second import, emptying tables, refusing city codes that are not file tokens,
 * rolling back on a wrongly shaped document or a failed transaction, and single-row inserts.
 * StaticBusFixture sets the city and loads the fixture arrays, importFixture writes them, and
 * value reads single results through a connection of its own. After a rollback the same object
 * refuses work, while a new object sees the last committed rows.
 */
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <limits>

#include "Classes/Data/ToastHook.h"
#include "tests/Data/StaticBusFixture.h"

namespace {

using ImportTest = StaticBusFixture;

TEST(StaticBusLineNumTest, LineNumberIsTheFirstDigitGroupOfTheName)
{
    struct Case {
        QString name;
        int lineNum;
    };
    // The digits before the first comma are joined: "B1-2" gives 12, "5路,6路" gives 5 and ",5路"
    // gives 0. Leading zeros drop ("007" is 7), too many digits give INT_MAX, a name without
    // digits gives 0 and a null name gives -1.
    const Case cases[] = {
        {QStringLiteral("12路"), 12},
        {QStringLiteral("K12"), 12},
        {QStringLiteral("夜12路"), 12},
        {QStringLiteral("5路,6路"), 5},
        {QStringLiteral("观光线"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral(",5路"), 0},
        {QStringLiteral("B1-2"), 12},
        {QStringLiteral("007"), 7},
        {QStringLiteral("99999999999路"), std::numeric_limits<int>::max()},
        {QString(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FMDBCityStaticBusData::lineNumWithLineName(c.name), c.lineNum) << c.name.toStdString();
}

// The file's layout: other versions of the app read the same file.
TEST_F(ImportTest, TheTablesAreCreatedAsTheFileHasAlwaysHadThem)
{
    {
        // Building an object is enough to create the three tables.
        FMDBCityStaticBusData db;
    }
    // value binds the table name to the single placeholder.
    const QString sql = QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?");
    EXPECT_EQ(
        value(sql, QStringLiteral("t_line")),
        QStringLiteral("CREATE TABLE t_line (direction integer not null,id text primary key not null, name text not "
                       "null, pinyin text, firstTime text, lastTime text, price text, fromid text, toid text, "
                       "lineNum integer)"));
    EXPECT_EQ(value(sql, QStringLiteral("t_lineStation")),
              QStringLiteral("CREATE TABLE t_lineStation (lineId text not null, stationId text not null, stationNO "
                             "integer not null)"));
    EXPECT_EQ(
        value(sql, QStringLiteral("t_station")),
        QStringLiteral("CREATE TABLE t_station (id text primary key not null, name text not null, pinyin text, lon "
                       "text, lat text)"));
}

TEST_F(ImportTest, TheDocumentIsStoredRowByRow)
{
    importFixture();
    // %1 takes the column name, while the line id is bound.
    const QString lineSql = QStringLiteral("select %1 from t_line where id = ?");
    struct Line {
        const char* id;
        const char* name;
        int lineNum;
        const char* fromid;
        const char* toid;
        const char* lastTime;
    };
    // A nullptr field stands for a NULL column, because fromLatin1(nullptr) is a null text and
    // value answers a null text for NULL.
    const Line expected[] = {
        {"101", "12路", 12, "1001", "1004", "22:00"},  // three times: the last is the last departure
        {"102", "12路", 12, "1004", "1001", "22:10"},
        {"201", "K12", 12, "1001", "1006", nullptr},  // one time: no last departure
        {"202", "K12", 12, "1006", "1001", "21:00"},
        {"301", "夜12路", 12, "1003", nullptr, "05:00"},  // one stop: no last station
        {"401", "5路,6路", 5, "1002", "1004", "20:30"},
        {"501", "", -1, "1003", "1006", "18:00"},  // no name: kept under the empty name
        {"601", "观光线", 0, "1005", "1007", "17:00"},
    };
    for (const Line& l : expected) {
        const QString id = QString::fromLatin1(l.id);
        EXPECT_EQ(value(lineSql.arg(QStringLiteral("name")), id), QString::fromUtf8(l.name)) << l.id;
        EXPECT_EQ(value(lineSql.arg(QStringLiteral("lineNum")), id), QString::number(l.lineNum)) << l.id;
        EXPECT_EQ(value(lineSql.arg(QStringLiteral("fromid")), id), QString::fromLatin1(l.fromid)) << l.id;
        EXPECT_EQ(value(lineSql.arg(QStringLiteral("toid")), id), QString::fromLatin1(l.toid)) << l.id;
        EXPECT_EQ(value(lineSql.arg(QStringLiteral("lastTime")), id).isNull(), l.lastTime == nullptr) << l.id;
        if (l.lastTime) {
            EXPECT_EQ(value(lineSql.arg(QStringLiteral("lastTime")), id), QString::fromLatin1(l.lastTime)) << l.id;
        }
    }
    // There are eight lines, although the second direction with id 101 was not stored.
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_line")), QStringLiteral("8"));
    EXPECT_EQ(value(lineSql.arg(QStringLiteral("price")), QStringLiteral("201")), QStringLiteral("3"));
    EXPECT_EQ(value(lineSql.arg(QStringLiteral("direction")), QStringLiteral("102")), QStringLiteral("2"));
    EXPECT_EQ(value(lineSql.arg(QStringLiteral("pinyin")), QStringLiteral("501")), QStringLiteral(""));

    // The second direction with id 101 failed to insert, and its stops were not stored.
    EXPECT_EQ(value(QStringLiteral("select group_concat(stationId || ':' || stationNO, ' ') from "
                                   "(select * from t_lineStation where lineId = ? order by stationNO)"),
                    QStringLiteral("101")),
              QStringLiteral("1001:0 1003:1 1004:2"));
    // 19 stop rows in all, over the stored directions.
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_lineStation")), QStringLiteral("19"));

    const QString stationSql = QStringLiteral("select %1 from t_station where id = ?");
    EXPECT_EQ(value(stationSql.arg(QStringLiteral("name")), QStringLiteral("1001")),
              QStringLiteral("火车站"));  // first row kept
    EXPECT_EQ(value(stationSql.arg(QStringLiteral("lon || ',' || lat")), QStringLiteral("1001")),
              QStringLiteral("120.1,30.2"));
    // A quote in a name is stored as written.
    EXPECT_EQ(value(stationSql.arg(QStringLiteral("name")), QStringLiteral("1005")), QStringLiteral("李家'桥"));
    EXPECT_EQ(value(stationSql.arg(QStringLiteral("pinyin")), QStringLiteral("1005")), QStringLiteral("lijiaqiao"));
    // The expression is true, and so reads "1", only when station 1007 has neither coordinate.
    EXPECT_EQ(value(stationSql.arg(QStringLiteral("lon is null and lat is null")), QStringLiteral("1007")),
              QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_station")), QStringLiteral("8"));
    // No missing name was stored as the text "(null)".
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_line where name = '(null)'")), QStringLiteral("0"));

    FMDBCityStaticBusData db;
    // A clean import leaves data present and the object not rolled back.
    EXPECT_TRUE(db.isHaveData());
    EXPECT_FALSE(db.isRollBack());
}

TEST_F(ImportTest, ASecondImportReplacesEveryRow)
{
    importFixture();
    // An empty time list gives a NULL firstTime, as checked below.
    const QJsonArray newLines = QJsonDocument::fromJson(R"([{"n":"99路","dires":[{"dire":1,"id":"901","time":[],
        "stas":[{"id":"9001"},{"id":"9002"}]}]}])")
                                    .array();
    const QJsonArray newStations
        = QJsonDocument::fromJson(R"([{"n":"新站","stas":[{"id":"9001","gps":[120,30]}]}])").array();
    FMDBCityStaticBusData importer;
    ASSERT_TRUE(importer.insertAllLineStationData(newLines));
    ASSERT_TRUE(importer.insertAllStationData(newStations));
    EXPECT_EQ(value(QStringLiteral("select group_concat(id) from t_line")), QStringLiteral("901"));
    EXPECT_EQ(value(QStringLiteral("select group_concat(stationId) from t_lineStation")), QStringLiteral("9001,9002"));
    EXPECT_EQ(value(QStringLiteral("select group_concat(name) from t_station")), QStringLiteral("新站"));
    EXPECT_TRUE(value(QStringLiteral("select firstTime from t_line where id = ?"), QStringLiteral("901")).isNull());

    // Emptying, as before a download.
    importer.deletedAllData();
    // After deletedAllData, isHaveData is false and both station tables count 0.
    EXPECT_FALSE(importer.isHaveData());
    EXPECT_EQ(value(QStringLiteral("select (select count(*) from t_station) + (select count(*) from t_lineStation)")),
              QStringLiteral("0"));
}

TEST_F(ImportTest, OnlyTheFilesOwnTablesCanBeEmptied)
{
    importFixture();
    FMDBCityStaticBusData db;
    // Refused in turn: an unknown table, a name carrying a second statement, the wrong case and
    // the empty name. Each answers false, and the 8 station rows stay.
    for (const char* table : {"t_other", "t_line; drop table t_station", "T_LINE", ""})
        EXPECT_FALSE(db.deleteAllData4Table(QString::fromLatin1(table))) << table;
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_station")), QStringLiteral("8"));
    EXPECT_TRUE(db.deleteAllData4Table(QStringLiteral("t_lineStation")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_lineStation")), QStringLiteral("0"));
    // isHaveData stays true with t_lineStation empty, so that table alone does not decide it.
    EXPECT_TRUE(db.isHaveData());
}

TEST_F(ImportTest, ACityCodeThatIsNotAFileTokenOpensNothing)
{
    // A null code, a path step, a space, a slash, non-ASCII text and 65 letters: for each, the
    // object opens nothing, both imports answer false and the queries are empty.
    for (const QString& code : {QString(), QStringLiteral("../rz"), QStringLiteral("rz 1"), QStringLiteral("rz/x"),
                                QStringLiteral("嵘洲"), QString(65, QLatin1Char('a'))}) {
        DataContext::setCurrentCityCode(code);
        FMDBCityStaticBusData db;
        EXPECT_FALSE(db.isOpen()) << code.toStdString();
        EXPECT_FALSE(db.insertAllLineStationData(lines));
        EXPECT_FALSE(db.insertAllStationData(stations));
        EXPECT_FALSE(db.isHaveData());
        EXPECT_TRUE(db.selectLineWithLineName(QStringLiteral("")).isEmpty());
        EXPECT_TRUE(db.searchNearByStationWithLat(30.2, 120.1).isEmpty());
    }
    // No file of any kind, hidden ones included, was created in the documents folder.
    EXPECT_TRUE(QDir(home.documentsPath()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

// A document of the wrong shape rolls its table group back: the same object refuses work from
// then on, and a new object still sees the rows of the last import.
TEST_F(ImportTest, WrongShapeRollsTheGroupBackAndTheObjectRefusesWork)
{
    // lines chooses which import receives the wrongly shaped array.
    struct Case {
        const char* what;
        bool lines;
        const char* json;
    };
    const Case cases[] = {
        {"line group not an object", true, R"([{"n":"1路","dires":[]}, 5])"},
        {"dires not a list", true, R"([{"n":"1路","dires":"101"}])"},
        {"direction not an object", true, R"([{"n":"1路","dires":[[1]]}])"},
        {"stops not a list", true, R"([{"n":"1路","dires":[{"id":"1","stas":{"id":"1"}}]}])"},
        {"stop not an object", true, R"([{"n":"1路","dires":[{"id":"1","stas":["1001"]}]}])"},
        {"station group not an object", false, R"([{"n":"A","stas":[]}, "B"])"},
        {"station stops not a list", false, R"([{"n":"A","stas":7}])"},
        {"station stop not an object", false, R"([{"n":"A","stas":[{"id":"9"}, null]}])"},
        {"station position a text", false,
         R"([{"n":"A","stas":[{"id":"9","gps":[120,30]},{"id":"8","gps":"120,30"}]}])"},
        {"station position an object", false, R"([{"n":"A","stas":[{"id":"9","gps":{"lon":120,"lat":30}}]}])"},
        {"station position a number", false, R"([{"n":"A","stas":[{"id":"9","gps":120}]}])"},
    };
    QStringList toasts;
    // Collects every toast text for the checks below.
    ToastHook::install([&](const QString& text) { toasts.append(text); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is imported again each time, so a fresh object must find the same 8 lines.
        importFixture();
        toasts.clear();
        const QJsonArray bad = QJsonDocument::fromJson(c.json).array();
        FMDBCityStaticBusData db;
        EXPECT_FALSE(c.lines ? db.insertAllLineStationData(bad) : db.insertAllStationData(bad));
        EXPECT_TRUE(db.isRollBack());
        // Refused: the imports answer NO without touching the file, and the queries are empty.
        EXPECT_FALSE(db.insertAllStationData(QJsonArray()));
        EXPECT_FALSE(db.insertAllLineStationData(QJsonArray()));
        EXPECT_TRUE(db.selectLineWithLineName(QStringLiteral("")).isEmpty());
        EXPECT_TRUE(db.selectLineWithLineID(QStringLiteral("101")).stations.isEmpty());

        FMDBCityStaticBusData fresh;
        EXPECT_FALSE(fresh.isRollBack());
        EXPECT_EQ(fresh.selectLineWithLineName(QStringLiteral("")).size(), 8);
        EXPECT_EQ(fresh.selectLineWithLineID(QStringLiteral("101")).stations.size(), 3);
        EXPECT_EQ(fresh.selectStationWithStationName(QStringLiteral("")).size(), 7);

        // A station import failure raises its toast after a delay, so the test waits up to 2000 ms
        // and processes events. Line cases must raise no toast; station cases must raise exactly
        // this one.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return c.lines || !toasts.isEmpty(); }, 2000));
        QCoreApplication::processEvents();
        EXPECT_EQ(toasts, c.lines ? QStringList() : QStringList{QStringLiteral("异常啦＋＋＋＋＋＋＋＋")});
    }
    // An empty hook removes the collector.
    ToastHook::install({});

    // A stop without a position, or with a null one, is a stop all the same.
    FMDBCityStaticBusData db;
    // One stop has a null gps and the other has none; the import accepts both.
    EXPECT_TRUE(db.insertAllStationData(
        QJsonDocument::fromJson(R"([{"n":"A","stas":[{"id":"9","gps":null},{"id":"8"}]}])").array()));
    // Both stops share the name A, and the search with 1 answers one row.
    EXPECT_EQ(db.selectStationWithStationName(QStringLiteral("A"), 1).size(), 1);
}

// The engine may end a transaction on its own (a full disk, an I/O error); the rest of the
// import must not then be written row by row outside it.
TEST_F(ImportTest, ATransactionEndedByTheEngineLeavesTheOldRows)
{
    importFixture();
    {
        Database db = raw();
        // The trigger aborts the transaction when stop 1005 is inserted, as a full disk might.
        ASSERT_TRUE(
            db.exec(QStringLiteral("create trigger abort_import after insert on t_lineStation "
                                   "when new.stationId = '1005' begin select raise(rollback, 'disk full'); end")));
    }
    FMDBCityStaticBusData importer;
    // The import answers false, marks the object rolled back and leaves no transaction open.
    EXPECT_FALSE(importer.insertAllLineStationData(lines));
    EXPECT_TRUE(importer.isRollBack());
    EXPECT_FALSE(importer.dbFile().inTransaction());
    // 201 stops at 1005; 202, 301 and the rest come after it and must not have been written.
    EXPECT_EQ(value(QStringLiteral("select group_concat(id) from (select id from t_line order by rowid)")),
              QStringLiteral("101,102,201,202,301,401,501,601"));
    // The old rows are intact: the eight line ids in their stored order and 19 stop rows.
    EXPECT_EQ(value(QStringLiteral("select count(*) from t_lineStation")), QStringLiteral("19"));
}

TEST_F(ImportTest, AFailedCommitAnswersNoAndKeepsTheOldRows)
{
    importFixture();
    FMDBCityStaticBusData importer;
    // A commit hook that answers 1 turns the import's commit into a rollback.
    sqlite3_commit_hook(
        importer.dbFile().handle(), [](void*) { return 1; }, nullptr);
    const QJsonArray newLines = QJsonDocument::fromJson(R"([{"n":"99路","dires":[{"id":"901","stas":[]}]}])").array();
    EXPECT_FALSE(importer.insertAllLineStationData(newLines));
    EXPECT_TRUE(importer.isRollBack());
    EXPECT_FALSE(importer.dbFile().inTransaction());
    // The hook is removed so that this handle commits normally again.
    sqlite3_commit_hook(importer.dbFile().handle(), nullptr, nullptr);

    FMDBCityStaticBusData fresh;
    EXPECT_EQ(fresh.selectLineWithLineName(QStringLiteral("")).size(), 8);
    EXPECT_TRUE(fresh.selectLineWithLineID(QStringLiteral("901")).LineID.isEmpty());
}

TEST_F(ImportTest, SingleRowsFailQuietly)
{
    importFixture();
    FMDBCityStaticBusData db;
    StationTypePos station
        = StationTypePos::initWithName(QStringLiteral("O'Neil"), QString(), QString(),
                                       QJsonDocument::fromJson(R"({"id":"2001","gps":[120.2,30.3]})").object());
    // The first insert of id 2001 succeeds, and the quote in the name is kept, as the read below
    // shows.
    EXPECT_TRUE(db.insertSingleStation(station));
    EXPECT_FALSE(db.insertSingleStation(station));  // the id is stored already
    station._id = QString();
    EXPECT_FALSE(db.insertSingleStation(station));  // a station without an id is not stored
    EXPECT_EQ(value(QStringLiteral("select name from t_station where id = ?"), QStringLiteral("2001")),
              QStringLiteral("O'Neil"));

    const BaseCityBusLine line = BaseCityBusLine::initWithLineName(
        QStringLiteral("1'路"), QString(), QString(),
        QJsonDocument::fromJson(R"({"dire":1,"id":"102","stas":[{"id":"1"}]})").object());
    EXPECT_FALSE(db.insertLineData(line));
    // A failed single row does not mark the object as rolled back.
    EXPECT_FALSE(db.isRollBack());
}

}  // namespace

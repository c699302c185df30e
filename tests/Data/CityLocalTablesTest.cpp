/*
 * Checks the per-city local SQLite tables. Each manager is built while a CityHome for a city code
 * is in scope, and its table must carry the exact CREATE statement text that schemaOf reports for
 * the file. A second test feeds city codes that are not plain tokens. For each one it expects
 * every write to fail, every read to come back empty and no database file to appear under the home
 * folder. The remaining tests pin down save rules: the data source keeps its first entry until
 * emptied, categories and city codes are saved once per key, and the preset file is only read.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <functional>

#include "Classes/Data/DB/AllCityNameAndCodeDBmanager.h"
#include "Classes/Data/DB/CityBusLineDBManeger.h"
#include "Classes/Data/DB/CustomPOIManager.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Data/DB/HistoryDBManger.h"
#include "Classes/Data/DB/LineCollectionDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/DB/PresetDBManager.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "tests/Data/LocalDBTestSupport.h"

namespace {

// One city code shared by the tests. kCity is the file name CityHome::cityFile derives from it,
// and the city-scoped tables are expected in that file.
const QString kCode = QStringLiteral("rongzhou");
const QString kCity = CityHome::cityFile(kCode);

// The test relies on constructing the eleven managers to create their tables. The cases then
// compare each table's stored statement text, so the exact spacing and commas of every CREATE
// statement are part of what is checked.
TEST(CityLocalTablesTest, EachManagerCreatesItsTableAsWrittenInItsFile)
{
    // Declared before the managers, so it is destroyed after all of them.
    CityHome city(kCode);
    StationCollectionDBManager stations(QStringLiteral("station_collection"));
    Sta2StaCollectionDBManager journeys(QStringLiteral("sta2sta_collection"));
    LineCollectionDBManager lines(QStringLiteral("line_collection"));
    // DataSourceDBManager and PoiCategoryDBManager take the city code itself, while the others
    // take a table name. TLNoticeDBManager takes nothing, and its table is expected to be named
    // notice.
    DataSourceDBManager sources = DataSourceDBManager::initWithCityCode(kCode);
    PoiCategoryDBManager categories(kCode);
    HistoryDBManger history(QStringLiteral("history"));
    TLNoticeDBManager notices;
    CustomPOIManager hubPoints(QStringLiteral("custom_poi"));
    PresetDBManager preset = PresetDBManager::initWithTableName(QStringLiteral("preset"));
    AllCityNameAndCodeDBmanager allCities(QStringLiteral("all_city"));
    // The case below expects this table in lines.db, the file named by the second argument.
    CityBusLineDBManeger busLines(QStringLiteral("bus_line"), QStringLiteral("lines"));

    // Each case names a file, a table and the exact statement text. Eight tables are expected in
    // the city file, and the preset, all-city and bus-line tables each in a file of their own.
    const struct {
        QString file;
        QString table;
        const char* sql;
    } cases[] = {
        {kCity, QStringLiteral("station_collection"),
         "CREATE TABLE station_collection (NAME TEXT PRIMARY KEY, TIME TEXT,STATIONID INTEGER)"},
        {kCity, QStringLiteral("sta2sta_collection"),
         "CREATE TABLE sta2sta_collection (FROM_NAME TEXT,TO_NAME TEXT,SWITCH_NAME TEXT,SOLUTION_ID INTEGER,"
         "FROM_LINE TEXT,TO_LINE TEXT, TIME TEXT,PRIMARY KEY(FROM_NAME,TO_NAME,SOLUTION_ID))"},
        {kCity, QStringLiteral("line_collection"),
         "CREATE TABLE line_collection (NAME TEXT,FROM_STA TEXT,TO_STA TEXT,CURRENT_STA TEXT,LID INTEGER,"
         "SID INTEGER, TIME TEXT,PRIMARY KEY(LID,SID))"},
        {kCity, QStringLiteral("data_source"),
         "CREATE TABLE data_source (CODE TEXT,DATA_SOURCE TEXT,TECH_SUPPORT TEXT,TEL TEXT,WEIBO TEXT,"
         "WEIBO_URL TEXT,PRIMARY KEY(CODE))"},
        {kCity, QStringLiteral("poi_category"), "CREATE TABLE poi_category (CODE T TEXT PRIMARY KEY,NAME TEXT)"},
        {kCity, QStringLiteral("history"), "CREATE TABLE history (NAME TEXT PRIMARY KEY, TIME TEXT)"},
        {kCity, QStringLiteral("notice"),
         "CREATE TABLE notice (NOTICE_ID INTEGER PRIMARY KEY, CATEGORY INTEGER ,CONTENT TEXT ,RECORD_TIME TEXT,TITLE "
         "TEXT)"},
        {kCity, QStringLiteral("custom_poi"), "CREATE TABLE custom_poi (name TEXT, type INTEGER)"},
        {QStringLiteral("_Preset_DB_v1.db"), QStringLiteral("preset"),
         "CREATE TABLE preset (_ID INTEGER,name TEXT,PINYIN TEXT,PRIMARY KEY(_ID))"},
        {QStringLiteral("all_cities.db"), QStringLiteral("all_city"),
         "CREATE TABLE all_city (CODE TEXT PRIMARY KEY, NAME TEXT,NAME_SPELL TEXT)"},
        {QStringLiteral("lines.db"), QStringLiteral("bus_line"),
         "CREATE TABLE bus_line (NAME TEXT PRIMARY KEY, TIME TEXT)"},
    };
    // The table name is streamed into a failing expectation, so the message says which case
    // differed.
    for (const auto& c : cases)
        EXPECT_EQ(schemaOf(c.file, c.table), QString::fromLatin1(c.sql)) << c.table.toStdString();
    // The station manager's path is the city file resolved through AppPaths::documentFile, which
    // ties the bare file names above to a real location.
    EXPECT_EQ(stations.databasePath(), AppPaths::documentFile(kCity));
    // Exactly the four files the managers above use must be listed, in this order, with the city
    // file last.
    EXPECT_EQ(city.documentFiles(),
              QStringList({QStringLiteral("_Preset_DB_v1.db"), QStringLiteral("all_cities.db"),
                           QStringLiteral("lines.db"), kCity}));
}

// Every database file under the installation's folder, wherever a name may have led it.
QStringList databaseFilesUnder(const QString& root)
{
    QStringList files;
    // Hidden files are listed too, and Subdirectories walks nested folders. A file whose name came
    // from a code with a slash or a leading dot is therefore still found.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files ending in .ini are not counted, and every other file is.
        if (!path.endsWith(QStringLiteral(".ini")))
            files.append(path);
    }
    return files;
}

TEST(CityLocalTablesTest, ACityCodeThatIsNoPlainTokenOpensNoFile)
{
    // The codes cover a null and an empty string, path-like text, a space, non-ASCII letters, a
    // dot and a 65-character run of one letter. Each must be refused in the same way.
    const QString codes[] = {QString(),
                             QStringLiteral(""),
                             QStringLiteral("../up"),
                             QStringLiteral("a/b"),
                             QStringLiteral("a b"),
                             QStringLiteral("嵘洲"),
                             QStringLiteral("a.b"),
                             QString(65, QLatin1Char('c'))};
    for (const QString& code : codes) {
        // Every failure in this iteration is tagged with the code being tried.
        SCOPED_TRACE(code.toStdString());
        CityHome city(code);
        BaseArea category;
        // The category is given a code, so the refusal expected below cannot come from an empty
        // category.
        category.code = QStringLiteral("1");
        // Each write path of the city-scoped managers is wrapped as a lambda returning its bool.
        // Lambdas that depend on the code capture it by reference, and every lambda builds its
        // manager fresh inside the call.
        const std::function<bool()> writes[] = {
            [] { return StationCollectionDBManager(QStringLiteral("station_collection")).saveToDBIfSuccess({}); },
            [] { return Sta2StaCollectionDBManager(QStringLiteral("sta2sta_collection")).saveToDBIfSuccess({}); },
            [] { return LineCollectionDBManager(QStringLiteral("line_collection")).saveToDBIfSuccess({}); },
            [] { return HistoryDBManger(QStringLiteral("history")).saveToDBIfSuccess(QStringLiteral("n")); },
            [] { return TLNoticeDBManager().saveNotice({}); },
            [] {
                return CustomPOIManager(QStringLiteral("custom_poi"))
                    .insert(CustomPoi::initWithName(QStringLiteral("家"), 5));
            },
            [] {
                return CustomPOIManager(QStringLiteral("custom_poi"))
                    .updateWithNewValue(QStringLiteral("a"), QStringLiteral("b"));
            },
            [&] { return DataSourceDBManager::initWithCityCode(code).saveCity({}, code); },
            [&] { return PoiCategoryDBManager(code).savePoiCategory(category); },
            [&] { return PoiCategoryDBManager(code).deleteAllRecord(); },
        };
        // Every write must answer false for a refused code.
        for (const auto& write : writes)
            EXPECT_FALSE(write());
        // Reads must come back empty as well. A lookup by name returns a record whose staName is
        // empty rather than failing.
        EXPECT_TRUE(StationCollectionDBManager(QStringLiteral("station_collection")).getAllRecord().isEmpty());
        EXPECT_TRUE(StationCollectionDBManager(QStringLiteral("station_collection"))
                        .getRecordByStationName(QStringLiteral("n"))
                        .staName.isEmpty());
        EXPECT_TRUE(DataSourceDBManager::initWithCityCode(code).getAllRecord().isEmpty());
        EXPECT_TRUE(TLNoticeDBManager().getAllRecord().isEmpty());
        EXPECT_TRUE(CustomPOIManager(QStringLiteral("custom_poi")).getAllData().isEmpty());
        // The last check is on disk: after all these calls, no file other than an .ini may exist
        // under the home. On failure the stray paths are printed.
        EXPECT_TRUE(databaseFilesUnder(city.home.path()).isEmpty())
            << databaseFilesUnder(city.home.path()).join(' ').toStdString();
    }
}

// CODE is the table's primary key, so each city file holds one data-source row. The first saveCity
// for kCode wins, and later ones fail without replacing it until deleteAllRecord empties the
// table.
TEST(DataSourceDBManagerTest, ACityKeepsTheFirstEntrySavedSinceTheTableWasEmptied)
{
    CityHome city(kCode);
    const DataSourceDBManager manager = DataSourceDBManager::initWithCityCode(kCode);
    // Three entries that differ in every field they set. weibo is left unset so the read-back of
    // an unset field can be checked.
    QList<BusSupport> entries(3);
    for (int i = 0; i < entries.size(); ++i) {
        entries[i].data_source = QStringLiteral("公交集团 %1").arg(i);
        entries[i].tech_support = awkwardNames()[i];
        entries[i].tel = QStringLiteral("0571-8%1").arg(i);
        entries[i].weibo_url = QStringLiteral("http://weibo.example/%1").arg(i);
    }
    EXPECT_TRUE(manager.saveCity(entries[0], kCode));
    // Both later saves answer false because a row with CODE kCode already exists.
    EXPECT_FALSE(manager.saveCity(entries[1], kCode));
    EXPECT_FALSE(manager.saveCity(entries[2], kCode));

    const QList<BusSupport> back = manager.getAllRecord();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].data_source, entries[0].data_source);
    EXPECT_EQ(back[0].tech_support, entries[0].tech_support);
    EXPECT_EQ(back[0].tel, entries[0].tel);
    // The unset weibo reads back as an empty string, while the raw query reports <NULL> for the
    // column.
    EXPECT_EQ(back[0].weibo, QStringLiteral(""));
    EXPECT_EQ(back[0].weibo_url, entries[0].weibo_url);
    EXPECT_EQ(rawValue(kCity, QStringLiteral("SELECT WEIBO FROM data_source")), QStringLiteral("<NULL>"));

    // Another city's entry lives in that city's file.
    EXPECT_TRUE(
        DataSourceDBManager::initWithCityCode(QStringLiteral("other")).saveCity(entries[1], QStringLiteral("other")));
    // The save for other went to that city's own file, so this table still has one row.
    EXPECT_EQ(manager.getAllRecord().size(), 1);

    ASSERT_TRUE(manager.deleteAllRecord());
    // Once the table is empty, the next save is again the first one and is kept.
    EXPECT_TRUE(manager.saveCity(entries[2], kCode));
    EXPECT_EQ(manager.getAllRecord().value(0).data_source, entries[2].data_source);
}

// Codes count down from 10 while names follow awkwardNames. The read-back order must therefore be
// insert order, not code order, and each repeated save of a category must fail.
TEST(PoiCategoryDBManagerTest, CategoriesAreStoredOncePerCodeInTableOrder)
{
    CityHome city(kCode);
    const PoiCategoryDBManager manager(kCode);
    const QStringList names = awkwardNames();
    for (int i = 0; i < names.size(); ++i) {
        BaseArea category;
        category.code = QString::number(10 - i);
        category.name = names[i];
        ASSERT_TRUE(manager.savePoiCategory(category));
        EXPECT_FALSE(manager.savePoiCategory(category));
    }
    const QList<BaseArea> back = manager.getAllRecord();
    ASSERT_EQ(back.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(back[i].code, QString::number(10 - i));
        EXPECT_EQ(back[i].name, names[i]);
    }
}

TEST(PresetDBManagerTest, NamesAreReadFromAPresetFileAndNothingIsWritten)
{
    CityHome city(kCode);
    const PresetDBManager manager = PresetDBManager::initWithTableName(QStringLiteral("preset"));
    // The rows are written raw because the manager does not write this file. They include a name
    // with % and _ and a NULL name.
    ASSERT_TRUE(rawExec(QStringLiteral("_Preset_DB_v1.db"),
                        QStringLiteral("INSERT INTO preset VALUES (1, '西湖', 'xihu'), (2, '湖滨', 'hubin'), "
                                       "(3, '100%_A', 'a'), (4, NULL, 'n')")));
    // Only the two names containing 湖 are returned, in row order.
    EXPECT_EQ(manager.getNamesByKeyword(QStringLiteral("湖")),
              QStringList({QStringLiteral("西湖"), QStringLiteral("湖滨")}));
    // A keyword made of quotes and an OR clause is matched as text and finds no name.
    EXPECT_EQ(manager.getNamesByKeyword(QStringLiteral("' OR '1'='1")), QStringList());
    EXPECT_EQ(manager.getAllRecordByField(QStringLiteral("PINYIN")),
              QStringList({QStringLiteral("xihu"), QStringLiteral("hubin"), QStringLiteral("a"), QStringLiteral("n")}));
    // Row 4's NULL name is read back as an empty string.
    EXPECT_EQ(manager.getAllRecordByField(QStringLiteral("name")).value(3), QStringLiteral(""));
    // A field string that is not a column name returns nothing. The table survives, as the row
    // count of four at the end confirms.
    EXPECT_TRUE(manager.getAllRecordByField(QStringLiteral("name; DROP TABLE preset")).isEmpty());
    // A preset without line numbers has nothing to order by: the quiet empty answer.
    EXPECT_TRUE(manager.getAllRecordByField(QStringLiteral("name"), true).isEmpty());
    // saveData is refused on the preset manager.
    EXPECT_FALSE(manager.saveData(QStringLiteral("新")));
    EXPECT_EQ(manager.getAllRecordByField(QStringLiteral("name")).size(), 4);
}

TEST(AllCityNameAndCodeDBmanagerTest, ACodeIsSavedOnce)
{
    CityHome city(kCode);
    const AllCityNameAndCodeDBmanager manager(QStringLiteral("all_city"));
    // CODE is the primary key of all_city, so the second save under kCode fails and the stored
    // name stays 嵘洲.
    EXPECT_TRUE(manager.saveToDBIfSuccessWithKey(kCode, QStringLiteral("嵘洲"), QStringLiteral("rongzhou")));
    EXPECT_FALSE(manager.saveToDBIfSuccessWithKey(kCode, QStringLiteral("other"), QStringLiteral("o")));
    EXPECT_EQ(rawValue(QStringLiteral("all_cities.db"), QStringLiteral("SELECT NAME FROM all_city")),
              QStringLiteral("嵘洲"));
}

}  // namespace

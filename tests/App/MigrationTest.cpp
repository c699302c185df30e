/*
 * Checks the launch-time migration of the local tables, which is keyed by the integer stored under
 * busDBVersion. Each test works in a fresh app home. seedOlderInstallation writes a current city,
 * a city list, histories and a favourite through the data managers, and migrate runs
 * LocalTablesMigration::run and reads all of them back into an Outcome. The table-level tests
 * instead write an old current_city table by SQL and inspect it with storedCities and
 * hasNewLayout. A run that completes leaves the version at 2, so a later run finds nothing to do;
 * a run whose file cannot be written leaves the version unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "Classes/App/LocalTablesMigration.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DB/LineCollectionDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Db/Database.h"
#include "tests/support/TestSupport.h"

namespace {

// The one city every seeded row belongs to; the version-absent case expects run() to return this
// code.
const QString kCode = QStringLiteral("rongzhou");

// An installation of an older version: a current city with its checksum, the city list, the
// rider's search histories and favourite lines in the city file of that older layout.
void seedOlderInstallation()
{
    // Selecting kCode while seeding puts the histories and favourite under that city; it is
    // cleared at the end so run() starts with no city selected.
    DataContext::setCurrentCityCode(kCode);
    const CurrenCityDBManager cities;
    AreaDetail city;
    city.code = kCode;
    city.name = QStringLiteral("嵘洲");
    city.pos = {QStringLiteral("118.6"), QStringLiteral("24.9")};
    cities.saveCity(city);
    // The checksum "ABC" is what the cases later see blanked, rebuilt to two spaces, or left as
    // is.
    cities.updateCurrentCityWithCity(city, QStringLiteral("ABC"));
    cities.updateCurrentCityWithCode(kCode);

    City listed;
    listed.code = kCode;
    listed.name = QStringLiteral("嵘洲");
    CityDBManager(QStringLiteral("cities")).saveCity(listed);

    FMDBUserData userData;
    userData.saveLineHistoryWithLineName(QStringLiteral("12路"), QStringLiteral("1201"), QStringLiteral("东站"));
    userData.saveStationHistoryWithStationName(QStringLiteral("东站"), QStringLiteral("88"));

    LineCollection old;
    old.name = QStringLiteral("K5");
    old.lineId = 501;
    old.sId = 3;
    old.toSta = QStringLiteral("西站");
    // Stored in the old line_collection table; the version-absent case expects it to come back
    // from FMDBUserData::getAllCollection.
    LineCollectionDBManager(QStringLiteral("line_collection")).saveToDBIfSuccess(old);
    DataContext::setCurrentCityCode(QString());
}

// What one migration left behind, read back with kCode selected.
struct Outcome {
    QString answer;
    QString checksum;
    bool stillCurrent = false;
    int listedCities = 0;
    int lineHistory = 0;
    int stationHistory = 0;
    QStringList favourites;
};

// With nullopt the stored version is left as it is, so an untouched home has none and a second
// call sees what the first run wrote; every call expects 2 afterwards.
Outcome migrate(std::optional<int> version)
{
    if (version)
        UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), *version);
    Outcome out;
    out.answer = LocalTablesMigration::run();
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("busDBVersion")), 2);
    DataContext::setCurrentCityCode(kCode);
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecordWithCityCode(kCode);
    // "<gone>" tells a deleted row apart from a checksum blanked to an empty string.
    out.checksum = city ? city->static_data_md5 : QStringLiteral("<gone>");
    out.stillCurrent = CurrenCityDBManager().getRecord().has_value();
    out.listedCities = int(CityDBManager(QStringLiteral("cities")).getAllRecord().size());
    FMDBUserData userData;
    out.lineHistory = int(userData.selectLinesHistory().size());
    out.stationHistory = int(userData.selectStationsHistory().size());
    for (const LineCollection& line : userData.getAllCollection())
        out.favourites.append(line.name);
    DataContext::setCurrentCityCode(QString());
    return out;
}

TEST(LocalTablesMigration, ByLayoutVersion)
{
    struct Case {
        const char* what;
        std::optional<int> version;
        QString answer;
        QString checksum;
        int listedCities;
        int histories;
        QStringList favourites;
    };
    // The version-absent case is expected to return kCode, blank the checksum and move the
    // favourite. Version 1 is expected to drop the city list and histories and give a checksum of
    // two spaces. Versions 2 and 3 leave everything as seeded.
    const Case cases[] = {
        {"absent: checksums blanked, favourites moved", std::nullopt, kCode, QString(), 1, 1, {QStringLiteral("K5")}},
        {"1: list dropped, table rebuilt, histories dropped", 1, QString(), QStringLiteral("  "), 0, 0, {}},
        {"2: nothing touched", 2, QString(), QStringLiteral("ABC"), 1, 1, {}},
        {"3: nothing touched", 3, QString(), QStringLiteral("ABC"), 1, 1, {}},
    };
    for (const Case& c : cases) {
        // Made inside the loop so each case is seeded and migrated under its own home.
        TestSupport::ScopedAppHome home;
        seedOlderInstallation();
        const Outcome out = migrate(c.version);
        EXPECT_EQ(out.answer, c.answer) << c.what;
        EXPECT_EQ(out.checksum, c.checksum) << c.what;
        EXPECT_TRUE(out.stillCurrent) << c.what;
        EXPECT_EQ(out.listedCities, c.listedCities) << c.what;
        EXPECT_EQ(out.lineHistory, c.histories) << c.what;
        EXPECT_EQ(out.stationHistory, c.histories) << c.what;
        EXPECT_EQ(out.favourites, c.favourites) << c.what;

        // The version only moves forward: the next launch migrates nothing.
        const Outcome again = migrate(std::nullopt);
        // The second call finds version 2 stored, returns nothing and changes no checksum.
        EXPECT_EQ(again.answer, QString()) << c.what;
        EXPECT_EQ(again.checksum, out.checksum) << c.what;
    }
}

// With no stored version and no tables, run() still records version 2 and creates no city rows.
TEST(LocalTablesMigration, FreshInstallFindsNothingToMove)
{
    TestSupport::ScopedAppHome home;
    EXPECT_EQ(LocalTablesMigration::run(), QString());
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("busDBVersion")), 2);
    EXPECT_TRUE(CurrenCityDBManager().getAllRecord().isEmpty());
}

// The city table of an older version: no REAL_NAME and, in some installations, no key, so that
// a code could be stored twice.
void writeOldCityTable()
{
    Database db;
    // Written straight by SQL, bypassing CurrenCityDBManager, so the file has the old layout.
    ASSERT_TRUE(db.open(AppPaths::documentFile(QStringLiteral("Local_DB_v5.db"))));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE current_city (CODE TEXT,NAME TEXT,POS TEXT,STATUS INTEGER,"
                                       "OFFER_LEVEL INTEGER,STATIC_DATA_MD5 TEXT, API_URL TEXT, AUTH TEXT,"
                                       "ACCESS_LEVEL INTEGER,WAP TEXT,TAXI_TEL TEXT,IS_CURRENT INTEGER)")));
    const QString insert = QStringLiteral("INSERT INTO current_city (CODE, NAME, STATIC_DATA_MD5, IS_CURRENT) "
                                          "VALUES (?,?,'ABC',?)");
    // The missing key is what lets these two rows share the code "al".
    ASSERT_TRUE(db.exec(insert, {QStringLiteral("al"), QStringLiteral("安临"), 0}));
    ASSERT_TRUE(db.exec(insert, {QStringLiteral("al"), QStringLiteral("安临二"), 0}));
    ASSERT_TRUE(db.exec(insert, {kCode, QStringLiteral("嵘洲"), 1}));
}

// One line per row, for example "rongzhou 嵘洲 *", where the star marks the current city.
QStringList storedCities()
{
    QStringList out;
    for (const AreaDetail& city : CurrenCityDBManager().getAllRecord())
        out.append(city.code + QLatin1Char(' ') + city.name + (city.is_current ? QStringLiteral(" *") : QString()));
    return out;
}

// The new layout is recognised only by the REAL_NAME column of current_city.
bool hasNewLayout()
{
    Database db;
    return db.open(AppPaths::documentFile(QStringLiteral("Local_DB_v5.db")))
        && db.columnExists(QStringLiteral("current_city"), QStringLiteral("REAL_NAME"));
}

TEST(LocalTablesMigration, ARowThatCannotBeWrittenBackIsLostAndTheTableMigrated)
{
    TestSupport::ScopedAppHome home;
    writeOldCityTable();
    UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 1);
    LocalTablesMigration::run();
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("busDBVersion")), 2);
    EXPECT_TRUE(hasNewLayout());
    // Of the two "al" rows only the first survives; the current flag on rongzhou is kept.
    EXPECT_EQ(storedCities(), (QStringList{"al 安临", "rongzhou 嵘洲 *"}));

    // The table takes the current layout's writes.
    const CurrenCityDBManager cities;
    AreaDetail city = *cities.getRecordWithCityCode(kCode);
    city.realCityName = QStringLiteral("嵘洲市");
    // Writing realCityName only works once the migrated table has the REAL_NAME column.
    EXPECT_TRUE(cities.updateCurrentCityWithCity(city));
    city.code = QStringLiteral("xm");
    // A new code saves as a second row beside rongzhou.
    EXPECT_TRUE(cities.saveCity(city));
}

TEST(LocalTablesMigration, AFileThatFailsKeepsTheOldTableAndTriesAgainNextLaunch)
{
    TestSupport::ScopedAppHome home;
    writeOldCityTable();
    UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 1);
    // Nothing can be written while the file's rollback journal cannot be made.
    const QString journal = AppPaths::documentFile(QStringLiteral("Local_DB_v5.db-journal"));
    // A directory at the journal's path stops SQLite creating the rollback journal.
    ASSERT_TRUE(QDir().mkpath(journal));
    LocalTablesMigration::run();
    // The version stays at 1, which is what makes the next launch try again.
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("busDBVersion")), 1);
    ASSERT_TRUE(QDir(journal).removeRecursively());
    EXPECT_FALSE(hasNewLayout());
    // The failed attempt leaves all three old rows, the duplicate included.
    EXPECT_EQ(storedCities(), (QStringList{"al 安临", "al 安临二", "rongzhou 嵘洲 *"}));

    LocalTablesMigration::run();  // the next launch
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("busDBVersion")), 2);
    EXPECT_TRUE(hasNewLayout());
    EXPECT_EQ(storedCities(), (QStringList{"al 安临", "rongzhou 嵘洲 *"}));
}

}  // namespace

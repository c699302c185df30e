/*
 * Tests CurrenCityDBManager against the current_city table in Local_DB_v5.db, with a fresh app
 * home for each test. A separate Database connection reads the file back to see what was really
 * stored. The cases cover table creation and text holding quotes, percent signs or column names.
 * They also cover the two-part POS and joined TAXI_TEL encodings, NULL handling, duplicate saves,
 * updates and the single current city. The rest cover deletes by column, migration of the older
 * layout driven by the busDBVersion user default, waiting on another connection's lock, and a
 * passphrase setting that still leaves a plain SQLite file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <thread>

#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

QString localDb()
{
    return AppPaths::documentFile(QStringLiteral("Local_DB_v5.db"));
}

// Reads one value straight from the file, past the manager.
QString rawValue(const QString& sql, const SqlValues& values = {})
{
    Database db;
    // A missing file yields <no file> and an empty result yields <no row>, so a failing
    // expectation shows which case occurred instead of a bare empty string.
    if (!db.open(localDb()))
        return QStringLiteral("<no file>");
    Statement st = db.prepare(sql);
    // Bind positions start at 1, matching the ? placeholders in order.
    int i = 1;
    for (const SqlValue& v : values)
        st.bind(i++, v);
    return st.next() ? st.text(0) : QStringLiteral("<no row>");
}

// A fully filled record whose name and API URL are built from the code. Records built from
// different codes therefore differ only in code, name, URL and the current flag. taxi, bus and
// static_data_md5 stay unset.
AreaDetail cityRecord(const QString& code, bool current = false)
{
    AreaDetail city;
    city.code = code;
    city.name = QStringLiteral("名") + code;
    city.status = 1;
    city.offer_level = 3;
    city.pos = {QStringLiteral("120.15"), QStringLiteral("30.28")};
    city.api.url = QStringLiteral("http://rt.example.invalid/") + code + QLatin1Char('/');
    city.api.auth = QStringLiteral("QUJD");
    city.api.access_level = 2;
    city.wap = QStringLiteral("w");
    city.realCityName = QStringLiteral("嵘洲市");
    city.is_current = current;
    return city;
}

// Codes of every row whose is_current flag is set, in table order.
QStringList currentCodes(const CurrenCityDBManager& manager)
{
    QStringList out;
    for (const AreaDetail& city : manager.getAllRecord()) {
        if (city.is_current)
            out.append(city.code);
    }
    return out;
}

class CurrenCityDBManagerTest : public ::testing::Test {
protected:
    // The member home is constructed before this body runs. busDBVersion is then set to 2 for
    // every test, and the migration tests lower it to 1 themselves.
    CurrenCityDBManagerTest() { UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 2); }
    TestSupport::ScopedAppHome home;
};

TEST_F(CurrenCityDBManagerTest, FirstManagerCreatesTheFileWithTheTableAsWritten)
{
    // The scoped home starts empty, so the file must not exist until the first manager is built.
    ASSERT_FALSE(QFile::exists(localDb()));
    CurrenCityDBManager manager;
    EXPECT_TRUE(QFile::exists(localDb()));
    EXPECT_EQ(manager.databasePath(), localDb());
    EXPECT_EQ(manager.tableName(), QStringLiteral("current_city"));
    EXPECT_EQ(rawValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'current_city'")),
              QStringLiteral("CREATE TABLE current_city (CODE TEXT,NAME TEXT,POS TEXT,STATUS INTEGER,"
                             "OFFER_LEVEL INTEGER,STATIC_DATA_MD5 TEXT, API_URL TEXT, AUTH TEXT,ACCESS_LEVEL INTEGER,"
                             "WAP TEXT,TAXI_TEL TEXT,IS_CURRENT INTEGER, REAL_NAME TEXT, PRIMARY KEY(CODE))"));
    EXPECT_TRUE(manager.getAllRecord().isEmpty());
    // On an empty table, neither a current record nor a centre position is returned.
    EXPECT_FALSE(manager.getRecord());
    EXPECT_FALSE(manager.getCurrentCityCenterPos());
}

TEST_F(CurrenCityDBManagerTest, ValuesWithQuotesPercentAndColumnNamesRoundTripExactly)
{
    CurrenCityDBManager manager;
    // Every text field gets a value that would change an SQL statement if pasted into it: quotes,
    // a percent sign, or a column name.
    AreaDetail city = cityRecord(QStringLiteral("rz\"1'%"), true);
    city.name = QStringLiteral("NAME");  // pasted between double quotes this would read the column
    city.wap = QStringLiteral("CODE");
    city.api.url = QStringLiteral("http://x.invalid/?a='1'&b=\"2\"%20");
    city.api.auth = QStringLiteral("\"AUTH\"");
    city.realCityName = QStringLiteral("嵘洲\"市'%");
    // The two taxi tels are joined into one TAXI_TEL text and read back as a single entry holding
    // 96520'%".
    city.taxi = {TaxiSupport{QStringLiteral("96520")}, TaxiSupport{QStringLiteral("'%\"")}};
    // A bus entry is not stored and reads back empty.
    city.bus = {BusSupport{}};
    ASSERT_TRUE(manager.saveCity(city));
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("NAME"))));

    const auto back = manager.getRecordWithCityCode(city.code);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, city.code);
    EXPECT_EQ(back->name, QStringLiteral("NAME"));
    EXPECT_EQ(back->pos, city.pos);
    EXPECT_EQ(back->status, 1);
    EXPECT_EQ(back->offer_level, 3);
    // An unset static_data_md5 reads back as two spaces.
    EXPECT_EQ(back->static_data_md5, QStringLiteral("  "));
    EXPECT_EQ(back->api.url, city.api.url);
    EXPECT_EQ(back->api.auth, city.api.auth);
    EXPECT_EQ(back->api.access_level, 2);
    EXPECT_EQ(back->wap, QStringLiteral("CODE"));
    ASSERT_EQ(back->taxi.size(), 1);
    EXPECT_EQ(back->taxi[0].tel, QStringLiteral("96520'%\""));
    EXPECT_TRUE(back->bus.isEmpty());
    EXPECT_EQ(back->realCityName, city.realCityName);
    EXPECT_TRUE(back->is_current);
    // Integers keep their type in the file.
    EXPECT_EQ(rawValue(QStringLiteral("SELECT typeof(STATUS) || typeof(IS_CURRENT) FROM current_city WHERE CODE = ?"),
                       {city.code}),
              QStringLiteral("integerinteger"));

    // Lookups match CODE exactly. NAME finds the second row through its code, not the first row's
    // name, and neither CODE nor the prefix rz finds anything.
    EXPECT_EQ(manager.getRecordWithCityCode(QStringLiteral("NAME"))->name, QStringLiteral("名NAME"));
    EXPECT_FALSE(manager.getRecordWithCityCode(QStringLiteral("CODE")));
    EXPECT_FALSE(manager.getRecordWithCityCode(QStringLiteral("rz")));

    // Each switch moves the mark, leaving exactly one row current.
    ASSERT_TRUE(manager.updateCurrentCityWithCode(QStringLiteral("NAME")));
    EXPECT_EQ(currentCodes(manager), QStringList{QStringLiteral("NAME")});
    ASSERT_TRUE(manager.updateCurrentCityWithCode(city.code));
    EXPECT_EQ(currentCodes(manager), QStringList{city.code});
}

TEST_F(CurrenCityDBManagerTest, PosIsStoredOnlyFromExactlyTwoElements)
{
    // POS is stored as the two parts joined by a comma only when pos has exactly two parts. An
    // empty, one-part or three-part list is stored as 0,0 and read back as two zeros.
    const struct {
        QStringList pos;
        QString stored;
        QStringList readBack;
    } cases[] = {
        {{}, QStringLiteral("0,0"), {QStringLiteral("0"), QStringLiteral("0")}},
        {{QStringLiteral("120.15")}, QStringLiteral("0,0"), {QStringLiteral("0"), QStringLiteral("0")}},
        {{QStringLiteral("120.15"), QStringLiteral("30.28")},
         QStringLiteral("120.15,30.28"),
         {QStringLiteral("120.15"), QStringLiteral("30.28")}},
        {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
         QStringLiteral("0,0"),
         {QStringLiteral("0"), QStringLiteral("0")}},
    };
    CurrenCityDBManager manager;
    // The counter gives each case its own code, so the saves do not collide on the primary key.
    int n = 0;
    for (const auto& c : cases) {
        AreaDetail city = cityRecord(QString::number(n++));
        city.pos = c.pos;
        EXPECT_EQ(CurrenCityDBManager::posWithCity(city), c.stored);
        ASSERT_TRUE(manager.saveCity(city));
        EXPECT_EQ(rawValue(QStringLiteral("SELECT POS FROM current_city WHERE CODE = ?"), {city.code}), c.stored);
        EXPECT_EQ(manager.getRecordWithCityCode(city.code)->pos, c.readBack);
    }
}

TEST_F(CurrenCityDBManagerTest, MissingValuesAreStoredAsNullAndReadBackEmpty)
{
    CurrenCityDBManager manager;
    AreaDetail city;
    city.code = QStringLiteral("bare");
    city.wap = QString();
    // The record holds only a code, so its null texts are written as SQL NULL. TAXI_TEL, joined
    // from an empty taxi list, is written as an empty string.
    ASSERT_TRUE(manager.saveCity(city));
    EXPECT_EQ(rawValue(QStringLiteral("SELECT typeof(NAME) || ',' || typeof(API_URL) || ',' || typeof(WAP) || ',' "
                                      "|| typeof(REAL_NAME) || ',' || quote(TAXI_TEL) FROM current_city")),
              QStringLiteral("null,null,null,null,''"));
    const auto back = manager.getRecordWithCityCode(QStringLiteral("bare"));
    ASSERT_TRUE(back);
    // Readers get empty QStrings, never null ones.
    for (const QString& text : {back->name, back->api.url, back->api.auth, back->wap, back->realCityName}) {
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(text.isNull());
    }
    // An empty TAXI_TEL still reads back as one taxi entry with an empty tel.
    ASSERT_EQ(back->taxi.size(), 1);
    EXPECT_EQ(back->taxi[0].tel, QStringLiteral(""));
    EXPECT_EQ(CurrenCityDBManager::taxiTelWithCity(city), QStringLiteral(""));
}

TEST_F(CurrenCityDBManagerTest, DuplicateSaveAnswersNoAndLeavesTheRow)
{
    CurrenCityDBManager manager;
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("rz"), true)));
    AreaDetail again = cityRecord(QStringLiteral("rz"));
    again.name = QStringLiteral("changed");
    // saveCity never overwrites: the repeat for rz fails, and the first name and current mark
    // stay.
    EXPECT_FALSE(manager.saveCity(again));
    const QList<AreaDetail> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].name, QStringLiteral("名rz"));
    EXPECT_TRUE(all[0].is_current);
}

TEST_F(CurrenCityDBManagerTest, UpdatesRewriteTheRowAndKeepItsCurrentMark)
{
    CurrenCityDBManager manager;
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("rz"), true)));
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("al"))));

    AreaDetail changed = cityRecord(QStringLiteral("rz"), false);
    changed.name = QStringLiteral("新\"名");
    changed.pos = {QStringLiteral("121"), QStringLiteral("31")};
    changed.status = 5;
    changed.api.auth = QStringLiteral("NEW'");
    changed.taxi = {TaxiSupport{QStringLiteral("1")}, TaxiSupport{QStringLiteral("2")}};
    changed.realCityName = QStringLiteral("REAL_NAME");
    // The row matching changed.code is rewritten in every field except IS_CURRENT. The second
    // argument is stored as STATIC_DATA_MD5.
    ASSERT_TRUE(manager.updateCurrentCityWithCity(changed, QStringLiteral("3F2A")));
    auto back = manager.getRecordWithCityCode(QStringLiteral("rz"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, changed.name);
    EXPECT_EQ(back->pos, changed.pos);
    EXPECT_EQ(back->status, 5);
    EXPECT_EQ(back->static_data_md5, QStringLiteral("3F2A"));
    EXPECT_EQ(back->api.auth, QStringLiteral("NEW'"));
    // Taxi tels 1 and 2 are joined into 12.
    EXPECT_EQ(back->taxi[0].tel, QStringLiteral("12"));
    EXPECT_EQ(back->realCityName, QStringLiteral("REAL_NAME"));
    EXPECT_TRUE(back->is_current);  // not touched by the update
    EXPECT_EQ(manager.getRecordWithCityCode(QStringLiteral("al"))->name, QStringLiteral("名al"));

    // Without the second argument, the MD5 is stored as an empty string rather than NULL.
    ASSERT_TRUE(manager.updateCurrentCityWithCity(changed));
    EXPECT_EQ(rawValue(QStringLiteral("SELECT quote(STATIC_DATA_MD5) FROM current_city WHERE CODE = 'rz'")),
              QStringLiteral("''"));
    EXPECT_EQ(manager.getCurrentCityCenterPos(), (QStringList{QStringLiteral("121"), QStringLiteral("31")}));
}

TEST_F(CurrenCityDBManagerTest, ExactlyOneCityIsCurrentAfterChoosingIt)
{
    CurrenCityDBManager manager;
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("a"))));
    // saveCity does not clear other marks, so b and c are both current until one is chosen.
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("b"), true)));
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("c"), true)));
    EXPECT_EQ(manager.getRecord()->code, QStringLiteral("b"));  // the first in table order

    ASSERT_TRUE(manager.updateCurrentCityWithCode(QStringLiteral("c")));
    EXPECT_EQ(currentCodes(manager), QStringList{QStringLiteral("c")});
    EXPECT_EQ(manager.getRecord()->code, QStringLiteral("c"));

    // A code that matches no row still succeeds and clears every mark. No city is current
    // afterwards, yet all three rows stay.
    ASSERT_TRUE(manager.updateCurrentCityWithCode(QStringLiteral("nowhere")));
    EXPECT_TRUE(currentCodes(manager).isEmpty());
    EXPECT_FALSE(manager.getRecord());
    EXPECT_FALSE(manager.getCurrentCityCenterPos());
    EXPECT_EQ(manager.getAllRecord().size(), 3);
}

TEST_F(CurrenCityDBManagerTest, DeletesGoByTheirColumn)
{
    CurrenCityDBManager manager;
    for (const char* code : {"a", "b", "c", "d"})
        ASSERT_TRUE(manager.saveCity(cityRecord(QString::fromLatin1(code))));
    // Without a column argument the keyword is matched against NAME.
    EXPECT_TRUE(manager.deleteRecordWithKeyword(QStringLiteral("名a")));  // NAME
    EXPECT_TRUE(manager.deleteRecordWithKeyword(QStringLiteral("b"), QStringLiteral("CODE")));
    // A column argument that is not a bare column name is refused and deletes nothing.
    EXPECT_FALSE(manager.deleteRecordWithKeyword(QStringLiteral("c"), QStringLiteral("CODE = CODE OR 1")));
    EXPECT_EQ(manager.getAllRecord().size(), 2);
    EXPECT_TRUE(manager.deleteRecordWithID(7, QStringLiteral("STATUS")));  // no such row: runs, deletes nothing
    EXPECT_EQ(manager.getAllRecord().size(), 2);
    // Every row has STATUS 1, so id 1 removes both remaining rows.
    EXPECT_TRUE(manager.deleteRecordWithID(1, QStringLiteral("STATUS")));
    EXPECT_TRUE(manager.getAllRecord().isEmpty());
    ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("e"))));
    EXPECT_TRUE(manager.deleteAllRecord());
    EXPECT_TRUE(manager.getAllRecord().isEmpty());
}

// The table as older versions of the app wrote it, before REAL_NAME.
void writeOldLayout(bool withPrimaryKey)
{
    Database db;
    ASSERT_TRUE(db.open(localDb()));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE current_city (CODE TEXT,NAME TEXT,POS TEXT,STATUS INTEGER,"
                                       "OFFER_LEVEL INTEGER,STATIC_DATA_MD5 TEXT, API_URL TEXT, AUTH TEXT,"
                                       "ACCESS_LEVEL INTEGER,WAP TEXT,TAXI_TEL TEXT,IS_CURRENT INTEGER%1)")
                            .arg(withPrimaryKey ? QStringLiteral(", PRIMARY KEY(CODE)") : QString())));
    // Twelve placeholders, one per column of the old layout.
    const QString insert = QStringLiteral("INSERT INTO current_city VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    ASSERT_TRUE(
        db.exec(insert,
                {QStringLiteral("al"), QStringLiteral("安临"), QStringLiteral("119,29"), 1, 2, QStringLiteral("AAA"),
                 QStringLiteral("http://al/"), QStringLiteral("X"), 1, QStringLiteral(""), QStringLiteral("114"), 0}));
    // Without the primary key, the second row reuses code al, a duplicate the new keyed table
    // cannot hold.
    ASSERT_TRUE(db.exec(insert,
                        {withPrimaryKey ? QStringLiteral("rz") : QStringLiteral("al"), QStringLiteral("嵘洲"),
                         QStringLiteral("120,30"), 1, 3, QStringLiteral("BBB"), QStringLiteral("http://rz/"),
                         QStringLiteral("Y"), 2, QStringLiteral("w"), QStringLiteral("96520"), 1}));
}

// With busDBVersion at 1, db_version reports 1 and updataTabel rebuilds the table with REAL_NAME.
// Rows and their IS_CURRENT flags are carried across.
TEST_F(CurrenCityDBManagerTest, MigrationRebuildsAnOldTableKeepingRowsAndCurrentCity)
{
    writeOldLayout(true);
    UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 1);
    CurrenCityDBManager manager;
    EXPECT_EQ(manager.db_version(), 1);
    ASSERT_TRUE(manager.updataTabel());

    Database db;
    ASSERT_TRUE(db.open(localDb()));
    EXPECT_TRUE(db.columnExists(QStringLiteral("current_city"), QStringLiteral("REAL_NAME")));
    const QList<AreaDetail> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].code, QStringLiteral("al"));
    EXPECT_EQ(all[0].name, QStringLiteral("安临"));
    EXPECT_EQ(all[0].pos, (QStringList{QStringLiteral("119"), QStringLiteral("29")}));
    EXPECT_EQ(all[0].api.url, QStringLiteral("http://al/"));
    EXPECT_EQ(all[0].taxi[0].tel, QStringLiteral("114"));
    EXPECT_FALSE(all[0].is_current);
    EXPECT_EQ(all[1].code, QStringLiteral("rz"));
    EXPECT_EQ(all[1].api.access_level, 2);
    EXPECT_TRUE(all[1].is_current);
    for (const AreaDetail& city : all)
        EXPECT_EQ(city.static_data_md5, QStringLiteral("  "));  // fetched again at the next handshake
    EXPECT_EQ(manager.getRecord()->code, QStringLiteral("rz"));

    // Once the layout is current the migration leaves the table alone.
    UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 2);
    ASSERT_TRUE(manager.updateCurrentCityWithCity(all[1], QStringLiteral("NEW")));
    // A fresh manager at version 2 leaves the row as written, so the NEW MD5 survives.
    ASSERT_TRUE(CurrenCityDBManager().updataTabel());
    EXPECT_EQ(CurrenCityDBManager().getRecord()->static_data_md5, QStringLiteral("NEW"));
}

// The rebuild goes into a table keyed on CODE, so the duplicate al row is dropped. updataTabel
// still answers true, and the first row, 安临, remains.
TEST_F(CurrenCityDBManagerTest, MigrationLosesOnlyTheRowThatCannotBeWrittenBack)
{
    writeOldLayout(false);  // two rows with one code: the second cannot be written back
    UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 1);
    CurrenCityDBManager manager;
    EXPECT_TRUE(manager.updataTabel());
    Database db;
    ASSERT_TRUE(db.open(localDb()));
    EXPECT_TRUE(db.columnExists(QStringLiteral("current_city"), QStringLiteral("REAL_NAME")));
    const QList<AreaDetail> all = manager.getAllRecord();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].name, QStringLiteral("安临"));
}

// Another connection holds an exclusive transaction. saveCity on a second thread must wait for it
// rather than fail, then succeed once it commits.
TEST_F(CurrenCityDBManagerTest, WriteWaitsForAnotherConnectionsLock)
{
    CurrenCityDBManager manager;
    Database other;
    ASSERT_TRUE(other.open(localDb()));
    ASSERT_TRUE(other.begin(Database::TransactionKind::Exclusive));
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO current_city (CODE) VALUES (?)"), {QStringLiteral("held")}));

    std::atomic<bool> done{false};
    bool saved = false;
    std::thread writer([&] {
        saved = manager.saveCity(cityRecord(QStringLiteral("rz"), true));
        done = true;
    });
    // For these 300 milliseconds the writer must still be blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done.load());  // still waiting for the lock
    ASSERT_TRUE(other.commit());
    writer.join();
    EXPECT_TRUE(saved);
    // The held row and rz are both present.
    EXPECT_EQ(manager.getAllRecord().size(), 2);
}

TEST_F(CurrenCityDBManagerTest, PassphraseHandoverLeavesTheFilePlain)
{
    // The shared Config is saved and restored, so the passphrase does not carry into later tests.
    const Config previous = Config::shared();
    Config config;
    config.set(Config::kDbPassphrase, QStringLiteral("pa55word"));
    Config::setShared(config);

    writeOldLayout(true);
    UserDefaults::standard().setInteger(QStringLiteral("busDBVersion"), 1);
    {
        // Scoped so the manager is destroyed before the shared Config is restored and the file is
        // inspected.
        CurrenCityDBManager manager;
        ASSERT_TRUE(manager.updataTabel());
        ASSERT_TRUE(manager.saveCity(cityRecord(QStringLiteral("new"))));
        EXPECT_EQ(manager.getAllRecord().size(), 3);
    }
    Config::setShared(previous);

    QFile file(localDb());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with the 16 bytes SQLite format 3 followed by a zero byte.
    EXPECT_EQ(file.read(16), QByteArray("SQLite format 3", 16));
    // The two migrated rows plus the new one make three.
    EXPECT_EQ(rawValue(QStringLiteral("SELECT count(*) FROM current_city")), QStringLiteral("3"));
}

}  // namespace

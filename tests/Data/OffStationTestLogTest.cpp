/*
 * Checks that the off-station test log creates its table from the exact CREATE text and that saved
 * rows read back equal to what was saved. The primary key is line, city code, station and
 * isCorrect. A second save with the same key therefore fails even when other fields differ, while
 * the same station with the opposite flag becomes a second row. Rows are read back through a fresh
 * manager instance, so they come from the database and not from the first object.
 */
#include <gtest/gtest.h>

#include "Classes/Data/DB/_TestOffStationNotifyDBManager.h"
#include "tests/Data/LocalDBTestSupport.h"

namespace {

const QString kLocal = QStringLiteral("Local_DB_v5.db");

// Builds one fixed record in which only isCorrect varies, so two calls with the same flag share
// the whole primary key.
_OffStationTestModel event(bool correct)
{
    _OffStationTestModel r;
    r.lineId = 12;
    r.lineName = QStringLiteral("12路");
    r.cityCode = QStringLiteral("rongzhou");
    r.cityName = QStringLiteral("嵘洲");
    r.offStationId = 3401;
    r.offStationName = QStringLiteral("江\"滨'路");  // quotes are data, not SQL
    r.offStationPos = QStringLiteral("120.1,30.2");
    r.locatePos = QStringLiteral("120.11,30.21");
    r.posDis = QStringLiteral("142");
    r.isCorrect = correct;
    return r;
}

TEST(OffStationTestLogTest, TheTableIsCreatedExactlyAsWrittenAndRowsComeBackWhole)
{
    CityHome city;
    _TestOffStationNotifyDBManager log;
    // The stored CREATE statement is compared as text, so spacing after commas and every column
    // name must match character for character.
    EXPECT_EQ(schemaOf(kLocal, QStringLiteral("_test_offstation_v3")),
              QStringLiteral("CREATE TABLE _test_offstation_v3 (LINE_ID INTEGER,LINE_NAME TEXT,CITY_CODE TEXT,"
                             "CITY_NAME TEXT,OFFSTATION_ID INTEGER,OFFSTATION_NAME TEXT, OFFSTATION_POS TEXT, "
                             "LOACTE_POS TEXT,POS_DIS TEXT,IS_CORRECT INTEGER,"
                             "PRIMARY KEY(LINE_ID,CITY_CODE,OFFSTATION_ID,IS_CORRECT))"));
    EXPECT_TRUE(log.getAllRecord().isEmpty());

    ASSERT_TRUE(log.save(event(true)));
    EXPECT_EQ(rawValue(kLocal, QStringLiteral("SELECT LOACTE_POS FROM _test_offstation_v3")),
              QStringLiteral("120.11,30.21"));
    // The bool is stored as an INTEGER column, so true reads back as the text 1.
    EXPECT_EQ(rawValue(kLocal, QStringLiteral("SELECT IS_CORRECT FROM _test_offstation_v3")), QStringLiteral("1"));

    // The same key again is refused; the wrong twin of the same station is a row of its own.
    _OffStationTestModel again = event(true);
    again.posDis = QStringLiteral("9");
    // Only posDis differs from the first row, which is not part of the key, so this insert breaks
    // the primary key and save returns false.
    EXPECT_FALSE(log.save(again));
    ASSERT_TRUE(log.save(event(false)));

    // Expects the rows in insertion order: the true row first, then the false one.
    const QList<_OffStationTestModel> rows = _TestOffStationNotifyDBManager().getAllRecord();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), event(true));
    EXPECT_EQ(rows.at(1), event(false));
}

}  // namespace

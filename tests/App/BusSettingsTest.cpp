/*
 * Checks how BusSettings reads the stored refresh, reminder-mode, stop-count and distance values.
 * Unset, out-of-range and wrongly typed entries are expected to fall back to a default rather than
 * index past a choice list. The tests also check that the settings row's text and ticked row agree
 * with the stored value.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "Classes/App/BusSettings.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(BusSettingsTest, RefreshIntervalReadings)
{
    TestSupport::ScopedAppHome home;
    UserDefaults& defaults = UserDefaults::standard();
    EXPECT_EQ(BusSettings::refreshTimeInterval(), 5);  // unset
    struct Case {
        QVariant stored;
        int seconds;
    };
    // Only 0, 1 and 2 pick 5, 15 and 30 seconds; 2.7 reads as 2 and gives 30, while negatives,
    // text, 3 and 1e12 give the 5-second default.
    const QList<Case> cases{
        {0, 5}, {1, 15}, {2, 30}, {3, 5}, {-1, 5}, {QStringLiteral("abc"), 5}, {2.7, 30}, {-0.5, 5}, {1e12, 5},
    };
    for (const Case& c : cases) {
        defaults.setObject(QStringLiteral("refresh_time"), c.stored);
        EXPECT_EQ(BusSettings::refreshTimeInterval(), c.seconds) << c.stored.toString().toStdString();
    }
}

TEST(BusSettingsTest, ReminderReadingsOutsideTheirListsReadAsTheyAct)
{
    struct Case {
        int stored;
        int mode, num, metres;
    };
    // Indexes 0 to 2 map straight to mode, stop count and 100/300/500 metres; every other index
    // reads as mode 3, 0 stops and 0 metres.
    const QList<Case> cases{
        {0, 0, 0, 100}, {1, 1, 1, 300}, {2, 2, 2, 500}, {3, 3, 0, 0}, {4, 3, 0, 0}, {-1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BusSettings::modeForIndex(c.stored), c.mode) << c.stored;
        EXPECT_EQ(BusSettings::numForIndex(c.stored), c.num) << c.stored;
        EXPECT_EQ(BusSettings::notifyDistanceForIndex(c.stored), c.metres) << c.stored;
    }
}

TEST(BusSettingsTest, SettingsRowTextsForUnsetAndOutOfRangeValues)
{
    TestSupport::ScopedAppHome home;
    UserDefaults& defaults = UserDefaults::standard();
    const QStringList fresh{QStringLiteral("5秒"), QStringLiteral("系统提示音"), QStringLiteral("提前1站"),
                            QStringLiteral("100米")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(BusSettings::valueTextForSetting(i), fresh[i]);

    struct Case {
        const char* key;
        int stored;
        int index;
        const char* text;
        int ticked;
    };
    // Out-of-range refresh and stop counts fall back to the first row. Mode 9 reads as mode 3, and
    // distance 3 shows "0米" with no ticked row (-1).
    const QList<Case> cases{
        {"refresh_time", 2, 0, "30秒", 2}, {"refresh_time", 7, 0, "5秒", 0}, {"refresh_time", -3, 0, "5秒", 0},
        {"mode", 3, 1, "静音", 3},         {"mode", 9, 1, "静音", 3},        {"num", 2, 2, "提前3站", 2},
        {"num", 5, 2, "提前1站", 0},       {"notify", 1, 3, "300米", 1},     {"notify", 3, 3, "0米", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.stored);
        defaults.setInteger(QString::fromLatin1(c.key), c.stored);
        EXPECT_EQ(BusSettings::valueTextForSetting(c.index), QString::fromUtf8(c.text));
        EXPECT_EQ(BusSettings::currentChoiceRow(c.index), c.ticked);
        // Whatever is stored, the ticked row never points past the row list.
        EXPECT_LT(BusSettings::currentChoiceRow(c.index), BusSettings::choiceRows(c.index).size());
        // The key is removed after each case, so every case starts from an unset value.
        defaults.removeObjectForKey(QString::fromLatin1(c.key));
    }
    EXPECT_EQ(BusSettings::choiceRows(0), (QStringList{"5秒", "15秒", "30秒"}));
    EXPECT_EQ(BusSettings::choiceRows(2), (QStringList{"提前1站", "提前2站", "提前3站"}));
    EXPECT_EQ(BusSettings::choiceRows(3), (QStringList{"100米内", "300米内", "500米内"}));
    EXPECT_TRUE(BusSettings::choiceRows(4).isEmpty());
}

}  // namespace

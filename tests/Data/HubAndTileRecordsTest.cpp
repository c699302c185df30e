/*
 * Checks the tile record HomeCell and the hub point CustomPoi. A HomeCell is read from JSON and
 * archived as rows under a user-defaults key. A CustomPoi's kind picks its colour and images, and
 * renaming one keeps a single previous name. Each case table runs through a loop that streams the
 * failing input into every expectation.
 */
#include <gtest/gtest.h>

#include "Classes/Data/Model/CustomPoi.h"
#include "Classes/Data/Model/HomeCell.h"
#include "Platform/Core/UserDefaults.h"
#include "tests/Data/FixtureJson.h"

namespace {

TEST(HubAndTileRecordsTest, TileTypeAndAction)
{
    // msgNull is needed because QString equality cannot tell a null text from an empty one.
    struct Case {
        const char* json;
        int cellType;
        int activeType;
        QString actionMsg;
        bool msgNull;
    };
    // Only the exact "big" gives cellType 1. The text before the first colon picks activeType (tel
    // 1, uri 2, anything else 0), and the rest, later colons included, is the message. "tel:"
    // leaves the message empty, while no colon or a null action leaves it null.
    const Case cases[] = {
        {R"({"type":"big","active":"tel:0571-12345678"})", 1, 1, QStringLiteral("0571-12345678"), false},
        {R"({"type":"small","active":"url:http://a.invalid/x:y"})", 0, 0, QStringLiteral("http://a.invalid/x:y"),
         false},
        {R"({"type":"huge","active":"uri:weixin://"})", 0, 2, QStringLiteral("weixin://"), false},
        {R"({"type":"BIG","active":"mail:x@y"})", 0, 0, QStringLiteral("x@y"), false},
        {R"({"active":"tel:"})", 0, 1, QString(""), false},
        {R"({"active":"nocolon"})", 0, 0, QString(), true},
        {R"({"type":1,"active":null})", 0, 0, QString(), true},
    };
    for (const Case& c : cases) {
        const HomeCell cell = HomeCell::initWithDic(jsonObject(c.json));
        EXPECT_EQ(cell.cellType, c.cellType) << c.json;
        EXPECT_EQ(cell.activeType, c.activeType) << c.json;
        EXPECT_EQ(cell.actionMsg, c.actionMsg) << c.json;
        EXPECT_EQ(cell.actionMsg.isNull(), c.msgNull) << c.json;
    }
}

TEST(HubAndTileRecordsTest, TilesRoundTripThroughTheFindDefault)
{
    TestSupport::ScopedAppHome home;
    HomeCell full = HomeCell::initWithDic(jsonObject(
        R"({"type":"big","active":"uri:weixin://","img":"http://i.invalid/1.png","color":"42b7ea","title":"公众号","down":"关注"})"));
    // localImg is not archived, so the read-back copy has it null.
    full.localImg = QStringLiteral("/tmp/tile1.png");
    // A numeric title reads back as the text "12", and its absent action and image stay null.
    const HomeCell sparse = HomeCell::initWithDic(jsonObject(R"({"title":12})"));
    // The empty second row must come back as an empty row, not be dropped.
    HomeCell::archiveFind({{full, sparse}, {}});

    const QList<QList<HomeCell>> rows = HomeCell::unarchiveFind();
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[0].size(), 2);
    EXPECT_TRUE(rows[1].isEmpty());
    const HomeCell& back = rows[0][0];
    EXPECT_EQ(back.cellType, 1);
    EXPECT_EQ(back.activeType, 2);
    EXPECT_EQ(back.actionMsg, QStringLiteral("weixin://"));
    EXPECT_EQ(back.img, full.img);
    EXPECT_EQ(back.color, QStringLiteral("42b7ea"));
    EXPECT_EQ(back.title, QStringLiteral("公众号"));
    EXPECT_EQ(back.down, QStringLiteral("关注"));
    EXPECT_TRUE(back.localImg.isNull());
    EXPECT_EQ(rows[0][1].title, QStringLiteral("12"));
    EXPECT_TRUE(rows[0][1].actionMsg.isNull());
    EXPECT_TRUE(rows[0][1].img.isNull());

    // Bytes that are no archive make unarchiveFind give no rows at all.
    UserDefaults::standard().setData(QLatin1String(HomeCell::kFindDefaultsKey), QByteArray("\x01garbage"));
    EXPECT_TRUE(HomeCell::unarchiveFind().isEmpty());
}

TEST(HubAndTileRecordsTest, HubPointKindColourAndImage)
{
    struct Case {
        unsigned type;
        const char* colour;
        QString big;
        QString little;
    };
    // Kinds 0 and 9 fall back to kind 7's colour and have no image. Kinds 1, 2, 3 and 8 use one
    // image for both sizes, kinds 4 to 7 have big and little ones, and only kind 8 is a system
    // type.
    const Case cases[] = {
        {1, "#81bd0c", QStringLiteral("icon_train"), QStringLiteral("icon_train")},
        {2, "#00bfc7", QStringLiteral("icon_plan.png"), QStringLiteral("icon_plan.png")},
        {3, "#ee5970", QStringLiteral("icon_bus.png"), QStringLiteral("icon_bus.png")},
        {4, "#a052b5", QStringLiteral("icon_school_big.png"), QStringLiteral("icon_school_little.png")},
        {5, "#f48320", QStringLiteral("icon_home_big.png"), QStringLiteral("icon_home_little.png")},
        {6, "#3684a9", QStringLiteral("icon_work_big.png"), QStringLiteral("icon_work_little.png")},
        {7, "#cc374b", QStringLiteral("icon_other_big.png"), QStringLiteral("icon_other_little.png")},
        {8, "#b4b4b4", QStringLiteral("icon_increase.png"), QStringLiteral("icon_increase.png")},
        {0, "#cc374b", QString(), QString()},
        {9, "#cc374b", QString(), QString()},
    };
    for (const Case& c : cases) {
        const CustomPoi poi = CustomPoi::initWithName(QStringLiteral("家"), c.type);
        EXPECT_EQ(poi.getBackgroundColor(), QColor(QLatin1String(c.colour))) << c.type;
        EXPECT_EQ(poi.getImage(true), c.big) << c.type;
        EXPECT_EQ(poi.getImage(false), c.little) << c.type;
        EXPECT_EQ(poi.isSystemType, c.type == 8) << c.type;
    }

    // From a dictionary the kind comes as a word: "airport" is kind 2, while "ferry" or no type at
    // all gives kind 7.
    const CustomPoi airport = CustomPoi::initWithDictonary(jsonObject(R"({"name":"嵘洲机场","type":"airport"})"));
    EXPECT_EQ(airport.type, 2u);
    EXPECT_EQ(airport.getImage(false), QStringLiteral("icon_plan.png"));
    EXPECT_EQ(airport.getBackgroundColor(), QColor(QLatin1String("#00bfc7")));
    const CustomPoi other = CustomPoi::initWithDictonary(jsonObject(R"({"name":"码头","type":"ferry"})"));
    EXPECT_EQ(other.type, 7u);
    EXPECT_EQ(other.getBackgroundColor(), QColor(QLatin1String("#cc374b")));
    EXPECT_EQ(CustomPoi::initWithDictonary(jsonObject(R"({})")).type, 7u);
}

TEST(HubAndTileRecordsTest, RenameKeepsThePreviousNameAndCopiesDropIt)
{
    // Each setName moves the current name into oldName, so one step of history is kept.
    CustomPoi poi = CustomPoi::initWithName(QStringLiteral("家"), CustomPoi::Home);
    EXPECT_TRUE(poi.oldName().isNull());
    poi.setName(QStringLiteral("新家"));
    EXPECT_EQ(poi.oldName(), QStringLiteral("家"));
    poi.setName(QStringLiteral("老家"));
    EXPECT_EQ(poi.oldName(), QStringLiteral("新家"));
    EXPECT_EQ(poi.name(), QStringLiteral("老家"));

    // A record built without a name has nothing to keep.
    CustomPoi unnamed;
    unnamed.setName(QStringLiteral("公司"));
    EXPECT_TRUE(unnamed.oldName().isNull());

    poi.action = 3;
    poi.sta = QJsonArray({1, 2});
    // The copy keeps name, type and action but not oldName, and its sta changes apart from the
    // original's.
    CustomPoi copy = poi.copyWithZone();
    EXPECT_EQ(copy.name(), QStringLiteral("老家"));
    EXPECT_TRUE(copy.oldName().isNull());
    EXPECT_EQ(copy.type, unsigned(CustomPoi::Home));
    EXPECT_EQ(copy.action, 3);
    EXPECT_FALSE(copy.isSystemType);
    copy.sta.append(3);
    EXPECT_EQ(poi.sta.size(), 2);
}

}  // namespace

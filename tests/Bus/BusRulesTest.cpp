/*
 * Checks the bus screens' rule functions against tables of cases with exact expected values. The
 * rules covered are the search list's sections, request URLs as encoded bytes, vehicle statuses
 * placed on station rows and the texts of a row, when a stored id is renumbered, how a line row's
 * text splits, and the transfer home screen's labels and confirm messages. Each case calls the
 * rules directly with plain values, and SCOPED_TRACE or a streamed message names a failing case.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "Classes/Bus/SearchListRules.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Bus/TransferHomeRules.h"

namespace {

using SearchListRules::List;

// Any matches take the whole list as one headerless section, even when history and nearby rows
// exist. Otherwise history and nearby each get a headed section only when non-empty, history
// first. With all three counts zero, one empty section remains rather than none.
TEST(SearchListRulesTest, SectionsRowsAndHeadersOfTheThreeLists)
{
    struct Case {
        // These are the first three arguments of every rule call; the expected lists tie m to
        // List::Matches, h to List::History and n to List::Nearby.
        int m, h, n;
        int sections;
        QList<int> rows;      // per section
        QStringList headers;  // per section
        QList<List> lists;
    };
    const QString history = QStringLiteral("历史记录");
    const QString nearby = QStringLiteral("附近站点");
    const QList<Case> cases{
        {0, 0, 0, 1, {0}, {QString()}, {List::None}},   // nothing: one empty section
        {0, 3, 0, 1, {3}, {history}, {List::History}},  // history only
        {0, 0, 4, 1, {4}, {nearby}, {List::Nearby}},    // nearby only
        {0, 2, 5, 2, {2, 5}, {history, nearby}, {List::History, List::Nearby}},
        {4, 0, 0, 1, {4}, {QString()}, {List::Matches}},  // typed text: matches, no header
        {4, 3, 5, 1, {4}, {QString()}, {List::Matches}},  // matches win over the rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << "/" << c.h << "/" << c.n);
        // ASSERT rather than EXPECT: with a wrong section count, the loop below would index rows,
        // headers and lists past their ends.
        ASSERT_EQ(SearchListRules::numberOfSections(c.m, c.h, c.n), c.sections);
        for (int s = 0; s < c.sections; ++s) {
            EXPECT_EQ(SearchListRules::numberOfRows(c.m, c.h, c.n, s), c.rows[s]);
            EXPECT_EQ(SearchListRules::titleForHeader(c.m, c.h, c.n, s), c.headers[s]);
            EXPECT_EQ(SearchListRules::listOfSection(c.m, c.h, c.n, s), c.lists[s]);
        }
        // A section past the last shows nothing.
        EXPECT_EQ(SearchListRules::numberOfRows(c.m, c.h, c.n, c.sections), 0);
        EXPECT_EQ(SearchListRules::listOfSection(c.m, c.h, c.n, c.sections), List::None);
    }
}

// toEncoded gives the bytes sent, so the cases pin the query text exactly: coordinates with six
// decimals, non-ASCII percent-encoded, and '&', '=', '#', '+' and space escaped inside a name so
// it stays one value.
TEST(StaSelectRulesTest, RequestLinesAsTheServerReadsThem)
{
    const QString base = QStringLiteral("http://127.0.0.1:9/rongzhou/api/");
    struct Case {
        QUrl url;
        QByteArray wire;
    };
    const QList<Case> cases{
        {StaSelectRules::lineByIdUrl(base, 1021, 118.68, 24.88, QStringLiteral("1路")),
         "http://127.0.0.1:9/rongzhou/api/latestio.json?lid=1021&pos=118.680000,24.880000&lname=1%E8%B7%AF&detail="},
        // No fix: the application reports 1 for each coordinate.
        {StaSelectRules::lineByIdUrl(base, 7, 1, 1, QStringLiteral("K7")),
         "http://127.0.0.1:9/rongzhou/api/latestio.json?lid=7&pos=1.000000,1.000000&lname=K7&detail="},
        // A name holding separators stays one value.
        {StaSelectRules::lineByIdUrl(base, 7, 0, 0, QStringLiteral("a&b=c#d+e f")),
         "http://127.0.0.1:9/rongzhou/api/"
         "latestio.json?lid=7&pos=0.000000,0.000000&lname=a%26b%3Dc%23d%2Be%20f&detail="},
        {StaSelectRules::lineAtStationUrl(base, 2031, 40117),
         "http://127.0.0.1:9/rongzhou/api/latestio.json?lid=2031&sid=40117&detail="},
        {StaSelectRules::lineAtStationUrl(base, 2031, 0),
         "http://127.0.0.1:9/rongzhou/api/latestio.json?lid=2031&sid=0&detail="},
        {StaSelectRules::lineByNameUrl(base, QStringLiteral("12"), 118.5, 24.25),
         "http://127.0.0.1:9/rongzhou/api/search/line.json?query=12&pos=118.500000,24.250000&jump="},
        {StaSelectRules::lineByNameUrl(base, QStringLiteral("夜 1&x"), -0.5, 0),
         "http://127.0.0.1:9/rongzhou/api/search/line.json?query=%E5%A4%9C%201%26x&pos=-0.500000,0.000000&jump="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.url.toEncoded(), c.wire);
}

// The row lists hold one entry per vehicle, so vehicles sets how many entries this status adds.
Status status(int sno, int stop, int vehicles)
{
    Status s;
    s.sno = sno;
    s.stop = stop;
    for (int i = 0; i < vehicles; ++i)
        s.Vehicles.append(Vehicle());
    return s;
}

// Station numbers start at 1 and rows at 0. Stop 1 adds "1" per vehicle to row sno-1; stop 0 adds
// "0" per vehicle to row sno, the next station, so status(5, 0, 1) on five stations falls past the
// end. Rows outside 0..stations-1 are dropped. Statuses can share a row: status(2, 1, 1) and
// status(1, 0, 2) on three stations both reach row 1, giving {"1", "0", "0"}.
TEST(StaSelectRulesTest, BusesAreCountedAtTheRowTheyStandAtOrRunTo)
{
    struct Case {
        const char* what;
        QList<Status> statuses;
        int stations;
        QList<QStringList> rows;
    };
    const QStringList none;
    const QList<Case> cases{
        {"standing at the third station", {status(3, 1, 2)}, 5, {none, none, {"1", "1"}, none, none}},
        {"running from the third to the fourth", {status(3, 0, 2)}, 5, {none, none, none, {"0", "0"}, none}},
        {"running on from the last station", {status(5, 0, 1)}, 5, {none, none, none, none, none}},
        {"standing at the last station", {status(5, 1, 1)}, 5, {none, none, none, none, {"1"}}},
        {"numbered outside the line",
         {status(0, 1, 1), status(6, 1, 1), status(-2, 0, 1)},
         5,
         {none, none, none, none, none}},
        {"both kinds on one row", {status(2, 1, 1), status(1, 0, 2)}, 3, {none, {"1", "0", "0"}, none}},
        {"a status without vehicles", {status(2, 1, 0)}, 3, {none, none, none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StaSelectRules::busStatusByRow(c.statuses, c.stations), c.rows);
    }
}

// The number is index + 1 in two digits (index 8 gives "09"); the joint is First at index 0, Last
// at count - 1 and Middle between. "1" entries count as arrivals on the right; "0" entries take
// the right side when alone but move to the left beside arrivals.
TEST(StaSelectRulesTest, StationRowTexts)
{
    using Row = StaSelectRules::StationRow;
    const Row empty = StaSelectRules::stationRow(QStringLiteral("东站"), 0, 12, {});
    EXPECT_EQ(empty.number, QStringLiteral("01"));
    EXPECT_TRUE(empty.leftText.isEmpty() && empty.rightText.isEmpty() && empty.rightImage.isEmpty());
    EXPECT_EQ(empty.joint, Row::Joint::First);

    const Row standing = StaSelectRules::stationRow(QStringLiteral("东站"), 2, 12, {"1", "1"});
    EXPECT_EQ(standing.rightText, QStringLiteral("2辆到达"));
    EXPECT_EQ(standing.rightImage, QStringLiteral("arrivalwithw"));
    EXPECT_EQ(standing.rightColor, QStringLiteral("#db2e2e"));
    EXPECT_TRUE(standing.leftText.isEmpty());

    const Row coming = StaSelectRules::stationRow(QStringLiteral("东站"), 3, 12, {"0", "0"});
    EXPECT_EQ(coming.rightText, QStringLiteral("2辆开往"));
    EXPECT_EQ(coming.rightImage, QStringLiteral("unarrivalwithw"));
    EXPECT_EQ(coming.rightColor, QStringLiteral("#8ac310"));

    const Row both = StaSelectRules::stationRow(QStringLiteral("东站"), 9, 10, {"1", "0", "0"});
    EXPECT_EQ(both.leftText, QStringLiteral("2辆开往"));
    EXPECT_EQ(both.leftImage, QStringLiteral("unarrivalwithw"));
    EXPECT_EQ(both.rightText, QStringLiteral("1辆到达"));
    EXPECT_EQ(both.number, QStringLiteral("10"));
    EXPECT_EQ(both.joint, Row::Joint::Last);
    EXPECT_EQ(StaSelectRules::stationRow(QString(), 8, 12, {}).number, QStringLiteral("09"));
    EXPECT_EQ(StaSelectRules::stationRow(QString(), 4, 12, {}).joint, Row::Joint::Middle);
}

// By these cases an id moves only when both ids are non-empty, differ, and end alike: "1021" and
// "1" end as "2031" does, while "1022" does not.
TEST(StaSelectRulesTest, StoredIdsFollowTheShownOneWhenTheyEndAlike)
{
    struct Case {
        const char* stored;
        const char* shown;
        bool moves;
    };
    const QList<Case> cases{
        {"1021", "2031", true}, {"1022", "2031", false}, {"2031", "2031", false},
        {"", "2031", false},    {"1", "2031", true},     {"1021", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaSelectRules::shouldRenumber(QString::fromLatin1(c.stored), QString::fromLatin1(c.shown)), c.moves)
            << c.stored << " -> " << c.shown;
}

// The name is the text before "开往" with every space removed ("夜 1 路" gives "夜1路"). The terminus is
// what follows "开往", or empty when the text has no "开往".
TEST(StaSelectRulesTest, LineRowTextSplitsIntoNameAndTerminus)
{
    struct Case {
        QString text, name, terminus;
    };
    const QList<Case> cases{
        {QStringLiteral("12路  开往火车站"), QStringLiteral("12路"), QStringLiteral("火车站")},
        {QStringLiteral("12路 开往火车站"), QStringLiteral("12路"), QStringLiteral("火车站")},
        {QStringLiteral("夜 1 路"), QStringLiteral("夜1路"), QString()},  // no "开往": all name
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        const auto [name, terminus] = StaSelectRules::splitLineRowText(c.text);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(terminus, c.terminus);
    }
}

// The placeholders mark unset ends: they share one colour, and confirmProblem treats them as
// empty. It checks the start first, so two placeholders report the start. "我的位置" has its own
// colour, other names are black, and an empty result means both ends are set.
TEST(TransferHomeRulesTest, LabelColoursAndConfirm)
{
    EXPECT_EQ(TransferHomeRules::startPlaceholder(), QStringLiteral("输入起点"));
    EXPECT_EQ(TransferHomeRules::endPlaceholder(), QStringLiteral("输入终点"));
    EXPECT_EQ(TransferHomeRules::colorHexForLabelText(QStringLiteral("我的位置")), QStringLiteral("#227dde"));
    EXPECT_EQ(TransferHomeRules::colorHexForLabelText(QStringLiteral("输入起点")), QStringLiteral("#999999"));
    EXPECT_EQ(TransferHomeRules::colorHexForLabelText(QStringLiteral("输入终点")), QStringLiteral("#999999"));
    EXPECT_EQ(TransferHomeRules::colorHexForLabelText(QStringLiteral("东站")), QStringLiteral("#000000"));
    EXPECT_EQ(TransferHomeRules::confirmProblem(QStringLiteral("输入起点"), QStringLiteral("输入终点")),
              QStringLiteral("起点不能为空"));
    EXPECT_EQ(TransferHomeRules::confirmProblem(QStringLiteral("东站"), QStringLiteral("输入终点")),
              QStringLiteral("终点不能为空"));
    EXPECT_EQ(TransferHomeRules::confirmProblem(QStringLiteral("东站"), QStringLiteral("西站")), QString());
}

}  // namespace

/*
 * Tests the transfer-search rules and the journey solution list against the simulated city. Two
 * plain tests call Sta2StaRules directly. One covers which station names go out for each kind of
 * end point, given a nearest-station lookup, and the other covers the search URL and joined line
 * names. The JourneyListTest fixture then opens Sta2StaSearchResultViewController, waits for its
 * sta2sta reply, and compares the cards with citysim::planJourneys run on the same city with the
 * same count of 50, as well as the requests the simulated server logged. GalleryJourneys reuses
 * the fixture only to save screenshots of a list with solutions and of one without any.
 */
#include <QUrl>

#include "Classes/Bus/Sta2StaRules.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/Sta2StaTableViewCell.h"
#include "Classes/Bus/Sta2StaThroughTableViewCell.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/JourneyPlanner.h"

namespace {

// pos, when given, holds longitude first and latitude second, as the cases and the stop
// coordinates below use it.
TransferPoi point(int type, const QString& name, const QStringList& pos)
{
    TransferPoi poi;
    poi.setType(type);
    poi.name = name;
    poi.pos = pos;
    return poi;
}

TEST(Sta2StaRulesTest, NamesSentForEachKindOfEndPoint)
{
    // Only the point at 118.1,24.5 has a station near it.
    const Sta2StaRules::NearestStation nearest = [](double lat, double lon) -> std::optional<QString> {
        // The lookup takes latitude first, so the place with pos {"118.1","24.5"} is looked up as
        // (24.5, 118.1). Comparisons are exact, so only that point finds 北站.
        if (lat == 24.5 && lon == 118.1)
            return QStringLiteral("北站");
        return std::nullopt;
    };
    using P = Sta2StaRules::NamesToSend;
    const TransferPoi station = point(TransferPoi::BusStation, QStringLiteral("火车站"), {});
    const TransferPoi stationWithPos = point(TransferPoi::BusStation, QStringLiteral("南门"), {"118.3", "24.6"});
    const TransferPoi oneElement = point(TransferPoi::MapPlace, QStringLiteral("公园"), {"118.1"});
    const TransferPoi place = point(TransferPoi::MapPlace, QStringLiteral("商场"), {"118.1", "24.5"});
    const TransferPoi farPlace = point(TransferPoi::MapPlace, QStringLiteral("山顶"), {"119.9", "25.9"});
    // Traced cases: a station sends its own name even when it has a position (南门). A map place
    // with one coordinate also sends its own name (公园). A map place with both coordinates sends
    // its nearest station (北站) from either end. A place with no station near it gives
    // NoNearStation and empty names.
    struct Case {
        TransferPoi start, end;
        P::Problem problem;
        QString from, to;
    } cases[] = {
        {station, stationWithPos, P::None, QStringLiteral("火车站"), QStringLiteral("南门")},
        {oneElement, station, P::None, QStringLiteral("公园"), QStringLiteral("火车站")},
        {place, station, P::None, QStringLiteral("北站"), QStringLiteral("火车站")},
        {station, place, P::None, QStringLiteral("火车站"), QStringLiteral("北站")},
        {farPlace, station, P::NoNearStation, {}, {}},
        {station, point(TransferPoi::MapPlace, QStringLiteral("无"), {"0", "0"}), P::NoNearStation, {}, {}},
    };
    for (const Case& c : cases) {
        const P names = Sta2StaRules::namesToSend(c.start, c.end, nearest);
        // The streamed names identify which case failed, since the loop reports every case through
        // the same line.
        EXPECT_EQ(names.problem, c.problem) << c.start.name.toStdString() << " " << c.end.name.toStdString();
        EXPECT_EQ(names.from, c.from);
        EXPECT_EQ(names.to, c.to);
    }
}

TEST(Sta2StaRulesTest, SearchUrlAndLineNames)
{
    // 火车站 = E7 81 AB E8 BD A6 E7 AB 99; "&" in a name cannot start a parameter.
    EXPECT_EQ(Sta2StaRules::searchUrl(QStringLiteral("http://h/api/"), QStringLiteral("火车站"), QStringLiteral("A&B"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://h/api/search/switch.json?from=%E7%81%AB%E8%BD%A6%E7%AB%99&to=A%26B&count=50"));
    LineIntervalStatusFull one;
    one.name = QStringLiteral("1路");
    LineIntervalStatusFull two;
    two.name = QStringLiteral("22路");
    // An empty list gives an empty string, and names are joined with a backslash. The optional
    // prefix and suffix wrap the whole join once, not each name.
    EXPECT_EQ(Sta2StaRules::getAllLineNameWith({}), QString());
    EXPECT_EQ(Sta2StaRules::getAllLineNameWith({one}), QStringLiteral("1路"));
    EXPECT_EQ(Sta2StaRules::getAllLineNameWith({one, two}), QStringLiteral("1路\\22路"));
    EXPECT_EQ(Sta2StaRules::getAllLineNameWith({one, two}, QStringLiteral("<"), QStringLiteral(">")),
              QStringLiteral("<1路\\22路>"));
}

class JourneyListTest : public BusFixture {
protected:
    QString groupName(int group) const { return sim->city().groups[group].name; }

    // Two station groups whose first journey is direct (or not).
    std::pair<int, int> pairWith(bool direct) const
    {
        const citysim::City& c = sim->city();
        for (int a = 0; a < c.groups.size(); ++a)
            for (int b = 0; b < c.groups.size(); ++b) {
                if (a == b)
                    continue;
                const QList<citysim::Journey> js = citysim::planJourneys(c, a, b, 50);
                // A transfer pair must also have at least two journeys, because the transfer test
                // reads the first two cards.
                if (!js.isEmpty() && js.first().direct == direct && (direct || js.size() > 1))
                    return {a, b};
            }
        // When no pair qualifies, -1 is returned for both, and callers either assert on it or pass
        // it to openAnswered, which rejects it.
        return {-1, -1};
    }

    QString lineNames(const QList<citysim::Ride>& rides) const
    {
        QStringList names;
        for (const citysim::Ride& ride : rides)
            names << sim->city().lines[ride.line].name;
        // The backslash join matches the format of getAllLineNameWith, so the card text can be
        // compared directly.
        return names.join(QLatin1Char('\\'));
    }

    Sta2StaSearchResultViewController* open(const TransferPoi& start, const TransferPoi& end)
    {
        // The screen is pushed without pumping, so callers decide how long to wait for the request
        // and reply.
        auto* screen = Sta2StaSearchResultViewController::initWithTransferPoiStart(start, end);
        nav->pushViewController(screen, false);
        return screen;
    }

    // The list between two station groups once the server has answered; none without an answer.
    Sta2StaSearchResultViewController* openAnswered(int a, int b)
    {
        // Negative groups come from a pairWith that found nothing, and they must not be used to
        // index groups.
        if (a < 0 || b < 0)
            return nullptr;
        Sta2StaSearchResultViewController* screen
            = open(point(TransferPoi::BusStation, groupName(a), {}), point(TransferPoi::BusStation, groupName(b), {}));
        return answered(screen) ? screen : nullptr;
    }

    bool answered(Sta2StaSearchResultViewController* screen)
    {
        // This waits at most 5000 for any reply, including one with no solutions, and returns
        // false on timeout.
        return ui->pumpUntil([&] { return screen->sta2sta().has_value(); }, 5000);
    }
};

TEST_F(JourneyListTest, DirectJourneyCardsHistoryAndSearchAgainOnReturn)
{
    const auto [a, b] = pairWith(true);
    ASSERT_GE(a, 0);
    const TransferPoi start = point(TransferPoi::BusStation, groupName(a), {});
    const TransferPoi end = point(TransferPoi::BusStation, groupName(b), {});
    Sta2StaSearchResultViewController* screen = open(start, end);
    ASSERT_TRUE(answered(screen));

    // Opening the screen sends exactly one search, with both names percent-encoded and a count of
    // 50.
    const QList<citysim::LogEntry> sent = requests("search/switch.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last().query,
              QStringLiteral("from=%1&to=%2&count=50")
                  .arg(QString::fromUtf8(QUrl::toPercentEncoding(groupName(a))),
                       QString::fromUtf8(QUrl::toPercentEncoding(groupName(b)))));
    EXPECT_EQ(sent.last().verdict, QStringLiteral("ok"));

    const QList<citysim::Journey> planned = citysim::planJourneys(sim->city(), a, b, 50);
    TableView* table = screen->tableView();
    // The list has one section per planned journey, so the server and the planner agree on how
    // many journeys there are.
    ASSERT_EQ(table->numberOfSections(), planned.size());
    auto* card = dynamic_cast<Sta2StaThroughTableViewCell*>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->solutionId->text(), QStringLiteral("直达"));
    EXPECT_EQ(card->solutionLine->text(), lineNames(planned.first().rides));
    // The card is inset 10 on each side, so its width is the table's width minus 20.
    EXPECT_EQ(card->frame().x(), 10);
    EXPECT_EQ(card->frame().width(), table->width() - 20);
    EXPECT_EQ(card->backgroundColor(), Color::rgb(241, 241, 241));
    // The names stop short of the swap button centred at x 280.
    EXPECT_EQ(screen->startLabel()->frame(), QRectF(40, 0, 220, 40));

    // A successful answer saves the journey to history once.
    EXPECT_EQ(FMDBUserData().selectTransferHistory().size(), 1);
    // Back from a screen on top: the search goes out again, and the history keeps one row.
    nav->pushViewController(new ViewController(), false);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForRequests("search/switch.json", 2));
    ui->pump(200);
    const auto history = FMDBUserData().selectTransferHistory();
    // Saving the same pair a second time does not add a row.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().first.name, groupName(a));
}

TEST_F(JourneyListTest, TransferCardsNumberFromOneAndTheSwapSearchesBack)
{
    const auto [a, b] = pairWith(false);
    Sta2StaSearchResultViewController* screen = openAnswered(a, b);
    ASSERT_NE(screen, nullptr);
    const QList<citysim::Journey> planned = citysim::planJourneys(sim->city(), a, b, 50);
    ASSERT_EQ(screen->tableView()->numberOfSections(), planned.size());
    for (int i = 0; i < 2; ++i) {
        auto* card = dynamic_cast<Sta2StaTableViewCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath{i, 0}));
        ASSERT_NE(card, nullptr);
        // Transfer cards are numbered from 1, while a direct card says 直达 instead.
        EXPECT_EQ(card->solutionId->text(), QString::number(i + 1));
        EXPECT_EQ(card->backgroundColor(), Color::rgb(241, 241, 241));
        EXPECT_EQ(card->switchStation->text(), groupName(planned[i].switchGroup));
        EXPECT_EQ(card->fromLineName->text(), lineNames(planned[i].firstLeg));
        EXPECT_EQ(card->toLineName->text(), lineNames(planned[i].secondLeg));
    }
    // The swap exchanges the labels at once and sends a new search whose from is the former end.
    screen->exchangeSta();
    EXPECT_EQ(screen->startLabel()->text(), groupName(b));
    ASSERT_TRUE(waitForRequests("search/switch.json", 2));
    EXPECT_TRUE(
        requests("search/switch.json")
            .last()
            .query.startsWith(QStringLiteral("from=") + QString::fromUtf8(QUrl::toPercentEncoding(groupName(b)))));
}

TEST_F(JourneyListTest, UnknownStationAlertsThenPops)
{
    open(point(TransferPoi::BusStation, QStringLiteral("无此站"), {}),
         point(TransferPoi::BusStation, groupName(0), {}));
    // An unknown start name gives an alert, and the journey is not saved to history.
    ASSERT_TRUE(ui->pumpUntil([&] { return ui->findByText(QStringLiteral("不存在此换乘方案")) != nullptr; }, 5000));
    EXPECT_TRUE(FMDBUserData().selectTransferHistory().isEmpty());
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    // Confirming the alert pops the list, leaving the fixture's root screen on top.
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000));
}

TEST_F(JourneyListTest, APlaceGoesOutAsItsNearestStationAndAPlaceWithoutOneSendsNothing)
{
    const citysim::Stop& stop = sim->city().stops[0];
    const TransferPoi place = point(TransferPoi::MapPlace, QStringLiteral("商场"),
                                    {QString::number(stop.lon, 'f', 6), QString::number(stop.lat, 'f', 6)});
    const TransferPoi end = point(TransferPoi::BusStation, groupName(sim->city().stops.last().group), {});
    open(place, end);
    ASSERT_TRUE(waitForRequests("search/switch.json", 1));
    // The trailing "&" makes the check match the whole from value, so the place goes out as
    // exactly its stop group's name.
    EXPECT_TRUE(requests("search/switch.json")
                    .first()
                    .query.startsWith(QStringLiteral("from=")
                                      + QString::fromUtf8(QUrl::toPercentEncoding(groupName(stop.group))) + "&"));

    nav->popToRootViewControllerAnimated(false);
    // A place at {"1","1"} has no station near it, so after pumping the log still holds only the
    // first request.
    open(point(TransferPoi::MapPlace, QStringLiteral("山顶"), {"1", "1"}), end);
    ui->pump(300);
    EXPECT_EQ(requests("search/switch.json").size(), 1);
}

// This fixture is used only to save screenshots of the list, with no assertions beyond opening it.
class GalleryJourneys : public JourneyListTest {};

TEST_F(GalleryJourneys, SolutionList)
{
    const auto [a, b] = pairWith(false);
    Sta2StaSearchResultViewController* screen = openAnswered(a, b);
    ASSERT_NE(screen, nullptr);
    ui->pump(50);
    ui->saveScreenshot(QStringLiteral("journey_solutions"));
}

}  // namespace

namespace {

TEST_F(GalleryJourneys, NoSolution)
{
    const citysim::City& c = sim->city();
    int a = -1;
    int b = -1;
    // The search takes the first ordered pair of groups that have different names and no planned
    // journeys. The a < 0 conditions stop both loops after the first match.
    for (int i = 0; i < c.groups.size() && a < 0; ++i)
        for (int j = 0; j < c.groups.size() && a < 0; ++j)
            if (c.groups[i].name != c.groups[j].name && citysim::planJourneys(c, i, j, 50).isEmpty()) {
                a = i;
                b = j;
            }
    ASSERT_GE(a, 0);
    Sta2StaSearchResultViewController* screen
        = open(point(TransferPoi::BusStation, groupName(a), {}), point(TransferPoi::BusStation, groupName(b), {}));
    // The server still answers when there is no solution, so the screenshot shows the empty-result
    // state.
    ASSERT_TRUE(answered(screen));
    ui->pump(50);
    ui->saveScreenshot(QStringLiteral("journey_no_solution"));
}

}  // namespace

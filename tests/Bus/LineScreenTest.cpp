#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "tests/Bus/BusFixture.h"

namespace {

citysim::Fault fault(citysim::FaultKind kind)
{
    citysim::Fault f;
    f.kind = kind;
    return f;
}

class LineScreenTest : public BusFixture {
protected:
    StaSelectViewController* openById(int index)
    {
        const citysim::LineDirection& l = line(index);
        auto* screen = StaSelectViewController::initWithLid(l.staticId, 24.88, 118.68, l.name);
        nav->pushViewController(screen, false);
        return screen;
    }

    bool showsRealtime(StaSelectViewController* screen)
    {
        return ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000);
    }

    QString terminusOf(int index) const
    {
        const citysim::City& c = sim->city();
        return c.groups[c.stops[line(index).stops.last()].group].name;
    }

    int countedBuses(StaSelectViewController* screen) const
    {
        int buses = 0;
        for (const QStringList& row : screen->currentTableView()->busStatus())
            buses += int(row.size());
        return buses;
    }
};

TEST_F(LineScreenTest, DrawsTheStaticLineThenTheServersAnswer)
{
    const citysim::LineDirection& l = line(0);
    StaSelectViewController* screen = openById(0);
    // The static picture at once: title, stations, and no fare until the server tells it.
    EXPECT_EQ(screen->keyword(), l.name);
    EXPECT_EQ(screen->currentTableView()->LineAry().size(), l.stops.size());
    EXPECT_EQ(screen->price(), QStringLiteral("暂无信息"));
    EXPECT_EQ(screen->fromToStation().value(1), terminusOf(0));

    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_EQ(screen->lid(), l.realtimeId);
    EXPECT_EQ(screen->title(), l.name);
    EXPECT_EQ(screen->price(), l.price);
    EXPECT_EQ(screen->currentTableView()->tableView()->numberOfRowsInSection(0), l.stops.size());
    EXPECT_GT(countedBuses(screen), 0);
    EXPECT_NE(ui->findByText(QStringLiteral("开往 ") + terminusOf(0)), nullptr);

    // Load and appearance both ask; the first is cancelled or answered, the city checks each.
    const QList<citysim::LogEntry> sent = requests("latestio.json");
    ASSERT_FALSE(sent.isEmpty());
    const QString name = QString::fromUtf8(QUrl::toPercentEncoding(l.name));
    EXPECT_EQ(sent.last().query,
              QStringLiteral("lid=%1&pos=118.680000,24.880000&lname=%2&detail=").arg(l.staticId).arg(name));
    EXPECT_EQ(sent.last().verdict, QStringLiteral("ok"));
    EXPECT_EQ(sent.last().header(QStringLiteral("Authorization")), QStringLiteral("Basic ***"));
}

TEST_F(LineScreenTest, RefreshesOneIntervalAfterAppearingAndNotWhileHidden)
{
    UserDefaults::standard().setInteger(QStringLiteral("refresh_time"), 1);
    StaSelectViewController* screen = openById(1);
    ASSERT_TRUE(showsRealtime(screen));
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);
    EXPECT_EQ(screen->currentRefreshTimer()->timeInterval(), 15);

    // A tick asks by the shown (real-time) id and keeps the opening name.
    const qsizetype before = requests("latestio.json").size();
    screen->currentRefreshTimer()->fire();
    ASSERT_TRUE(waitForRequests("latestio.json", int(before) + 1));
    EXPECT_EQ(requests("latestio.json").last().param(QStringLiteral("lid")), QString::number(line(1).realtimeId));
    EXPECT_EQ(requests("latestio.json").last().param(QStringLiteral("lname")), line(1).name);

    nav->pushViewController(new ViewController(), false);
    EXPECT_EQ(screen->currentRefreshTimer(), nullptr);
    nav->popViewControllerAnimated(false);
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);
}

TEST_F(LineScreenTest, OpenedByNameSendsTheShownNameOnRefresh)
{
    const citysim::LineDirection& l = line(2);
    auto* screen = StaSelectViewController::initWithKeyword(l.name, 0, 0);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(showsRealtime(screen));
    const QList<citysim::LogEntry> search = requests("search/line.json");
    ASSERT_EQ(search.size(), 1);
    EXPECT_EQ(search.first().param(QStringLiteral("query")), l.name);
    EXPECT_EQ(search.first().param(QStringLiteral("pos")), QStringLiteral("0.000000,0.000000"));
    const qsizetype before = requests("latestio.json").size();
    screen->refreshTimer();
    ASSERT_TRUE(waitForRequests("latestio.json", int(before) + 1));
    EXPECT_EQ(requests("latestio.json").last().param(QStringLiteral("lname")), screen->keyword());
    EXPECT_FALSE(requests("latestio.json").last().query.contains(QStringLiteral("(null)")));
}

TEST_F(LineScreenTest, ReplyKinds)
{
    auto* screen = StaSelectViewController::initWithKeyword(QStringLiteral("不在这里"), 0, 0);
    sim->faults().set(QStringLiteral("search/line.json"), fault(citysim::FaultKind::Http500));
    nav->pushViewController(screen, false);
    ASSERT_TRUE(waitForRequests("search/line.json", 1));
    ui->pump(50);
    sim->faults().clear(QStringLiteral("search/line.json"));

    // Two lines by the name: the chooser lists them; its confirm asks for the chosen one.
    const auto choice = [](const QJsonArray& lines, const QJsonValue& message) {
        QJsonObject reply{{"success", 1}, {"result", QJsonObject{{"line", lines}}}};
        if (!message.isUndefined())
            reply.insert(QStringLiteral("message"), message);
        return reply;
    };
    const QJsonArray two{QJsonObject{{"id", line(0).realtimeId}, {"name", line(0).name}},
                         QJsonObject{{"id", line(2).realtimeId}, {"name", line(2).name}}};
    screen->showReply(choice(two, QString()));
    ASSERT_NE(screen->lineChooser(), nullptr);
    EXPECT_EQ(screen->lineChooser()->dataArray(), (QStringList{line(0).name, line(2).name}));
    ui->tap(screen->lineChooser()->confirmButton());
    ASSERT_TRUE(waitForRequests("search/line.json", 2));
    EXPECT_EQ(requests("search/line.json").last().param(QStringLiteral("query")), line(0).name);
    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_EQ(screen->title(), line(0).name);

    // No line and a message from the server: nothing is said and the screen stays.
    Toast* before = Toast::current();
    screen->showReply(choice(QJsonArray(), QStringLiteral("没有找到相关线路")));
    ui->pump(1300);
    EXPECT_EQ(Toast::current(), before);
    EXPECT_EQ(nav->topViewController(), screen);

    // No line and no message: the toast, then the screen closes a second later.
    screen->showReply(choice(QJsonArray(), QJsonValue::Undefined));
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("不存在此线路"));
    ui->pump(300);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000));
}

TEST_F(LineScreenTest, AFailedReplyChangesNothing)
{
    sim->faults().set(QStringLiteral("latestio.json"), fault(citysim::FaultKind::Failure));
    StaSelectViewController* screen = openById(0);
    ASSERT_TRUE(waitForRequests("latestio.json", 1));
    ui->pump(200);
    EXPECT_TRUE(screen->estationFull().type.isEmpty());
    EXPECT_EQ(screen->currentTableView()->LineAry().size(), line(0).stops.size());
    EXPECT_EQ(Toast::current(), nullptr);
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(LineScreenTest, StoredLinesAreRenumberedOnceAtTheFirstAnswer)
{
    const citysim::LineDirection& l = line(0);
    const QString staticId = QString::number(l.staticId);
    const QString otherDigit = QString::number(l.staticId + 1);
    FMDBUserData db;
    ASSERT_TRUE(db.saveLineHistoryWithLineName(l.name, staticId, terminusOf(0)));
    ASSERT_TRUE(db.saveLineHistoryWithLineName(l.name, otherDigit, terminusOf(0)));
    ASSERT_TRUE(db.saveLineCollectionWithLineName(l.name, l.staticId, terminusOf(0)));

    StaSelectViewController* screen = openById(0);
    ASSERT_TRUE(showsRealtime(screen));
    QStringList ids;
    for (const LineHistory& row : db.selectLinesHistory())
        ids << row.lineId;
    EXPECT_TRUE(ids.contains(QString::number(l.realtimeId)));
    EXPECT_TRUE(ids.contains(otherDigit));
    EXPECT_FALSE(ids.contains(staticId));
    EXPECT_TRUE(db.isCollectedWithIntLid(l.realtimeId));
    EXPECT_TRUE(screen->collected());

    // A row stored later under the old id stays as it is at the next answers.
    ASSERT_TRUE(db.saveLineHistoryWithLineName(l.name, staticId, terminusOf(0)));
    const qsizetype before = requests("latestio.json").size();
    screen->refreshTimer();
    ASSERT_TRUE(waitForRequests("latestio.json", int(before) + 1));
    ui->pump(200);
    ids.clear();
    for (const LineHistory& row : db.selectLinesHistory())
        ids << row.lineId;
    EXPECT_TRUE(ids.contains(staticId));
}

TEST_F(LineScreenTest, FavouriteFollowsTheDatabaseAndNeedsTheStations)
{
    // Opened by name with no answer yet, there is no terminus to keep.
    sim->faults().set(QStringLiteral("search/line.json"), fault(citysim::FaultKind::Http500));
    auto* early = StaSelectViewController::initWithKeyword(line(0).name, 0, 0);
    nav->pushViewController(early, false);
    early->collectBtnAction();
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("收藏失败"));
    EXPECT_FALSE(early->collected());
    EXPECT_TRUE(FMDBUserData().getAllCollection().isEmpty());
    nav->popViewControllerAnimated(false);

    StaSelectViewController* screen = openById(3);
    ASSERT_TRUE(showsRealtime(screen));
    ui->tap(screen->view()->window() ? nav->navigationBar()->viewWithTag(BaseViewController::kCollectButtonTag)
                                     : nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("收藏成功"));
    const QList<LineCollection> kept = FMDBUserData().getAllCollection();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().lineId, line(3).realtimeId);
    EXPECT_EQ(kept.first().toSta, terminusOf(3));
    screen->collectBtnAction();
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("已取消收藏"));
    EXPECT_FALSE(screen->collected());
    EXPECT_TRUE(FMDBUserData().getAllCollection().isEmpty());
}

TEST_F(LineScreenTest, SwitchingDirectionAsksForTheOppositeAtOnce)
{
    const int index = 0;
    const citysim::LineDirection& back = sim->city().lines[line(index).opposite];
    StaSelectViewController* screen = openById(index);
    ASSERT_TRUE(showsRealtime(screen));
    const qsizetype before = requests("latestio.json").size();
    ui->tap(screen->switchButton());
    ASSERT_TRUE(waitForRequests("latestio.json", int(before) + 1));
    EXPECT_EQ(requests("latestio.json").last().param(QStringLiteral("lid")), QString::number(back.realtimeId));
    EXPECT_TRUE(requests("latestio.json").last().query.contains(QStringLiteral("&sid=")));
    EXPECT_TRUE(
        ui->pumpUntil([&] { return screen->lid() == back.realtimeId && !screen->estationFull().type.isEmpty(); }));
    EXPECT_EQ(screen->currentTableView()->LineAry().size(), back.stops.size());
}

// The rider leaves (the back button, or Escape) while the first answer is still on its way, and
// the screen slides out with animations, as in the real window. That answer names two lines;
// the screen that is leaving opens no line chooser for it and asks nothing more.
TEST_F(LineScreenTest, LeavingWithAnAnswerOnItsWayOpensNoChooserAndAsksNothingMore)
{
    const QJsonObject twoLines{
        {"success", 1},
        {"result",
         QJsonObject{{"line",
                      QJsonArray{QJsonObject{{"id", line(0).realtimeId}, {"name", line(0).name}},
                                 QJsonObject{{"id", line(2).realtimeId}, {"name", line(2).name}}}}}}};
    citysim::Fault late = fault(citysim::FaultKind::Body);
    late.body = QJsonDocument(twoLines).toJson(QJsonDocument::Compact);
    late.delayMs = 150;
    late.remaining = 1;

    struct Way {
        const char* what;
        std::function<void(UIDriver&, StaSelectViewController*)> leave;
    };
    const Way ways[] = {
        {"the back button",
         [](UIDriver& ui, StaSelectViewController* screen) {
             ui.tap(screen->navigationItem()->leftBarButtonItem()->customView());
         }},
        {"Escape", [](UIDriver& ui, StaSelectViewController*) { ui.pressKey(Qt::Key_Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        sim->faults().set(QStringLiteral("latestio.json"), late);
        const qsizetype asked = requests("latestio.json").size();
        QPointer<StaSelectViewController> screen = openById(0);
        ASSERT_EQ(nav->topViewController(), screen.data());
        // The first question at the server as the rider leaves; the slide is held still until its
        // answer is in.
        ASSERT_TRUE(ui->pumpUntil([&] { return sim->faults().activeSettings().isEmpty(); }));

        ManualAnimationClock clock;
        way.leave(*ui, screen);
        clock.advance(0.1);
        ASSERT_TRUE(waitForRequests("latestio.json", int(asked) + 1));
        ui->pump(300);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(nav->isTransitioning());
        EXPECT_EQ(screen->lineChooser(), nullptr);
        screen->refreshTimer();  // a late tick
        ui->pump(300);

        clock.advance(0.5);
        EXPECT_TRUE(ui->pumpUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return screen.isNull();
        }));
        EXPECT_EQ(nav->topViewController(), root);
        EXPECT_EQ(requests("latestio.json").size(), asked + 1);
    }
}

}  // namespace

namespace {

// A full answer for `name` whose line id is `id` as the server wrote it.
QJsonObject fullAnswer(const QJsonValue& id, const QString& name)
{
    const QJsonObject header{{"id", id}, {"name", name}};
    return QJsonObject{{"success", 1},
                       {"result", QJsonObject{{"type", "1"}, {"line_home", QJsonObject{{"line", header}}}}}};
}

QStringList storedHistoryIds()
{
    QStringList ids;
    for (const LineHistory& row : FMDBUserData().selectLinesHistory())
        ids << row.lineId;
    return ids;
}

}  // namespace

TEST_F(LineScreenTest, StoredLinesFollowOnlyAValidIdOfTheLineTheAnswerNames)
{
    const citysim::LineDirection& l = line(0);
    int other = 1;
    while (line(other).name == l.name)
        ++other;
    FMDBUserData db;
    ASSERT_TRUE(db.saveLineHistoryWithLineName(l.name, QStringLiteral("110"), terminusOf(0)));
    ASSERT_TRUE(db.saveLineCollectionWithLineName(l.name, 110, terminusOf(0)));
    sim->faults().set(QStringLiteral("latestio.json"), fault(citysim::FaultKind::Failure));

    struct Case {
        const char* what;
        QJsonValue id;
        QString name;
        QString storedAfter;
    };
    const Case cases[] = {
        {"an id that is no number", QStringLiteral("abc"), l.name, QStringLiteral("110")},
        {"a zero id", 0, l.name, QStringLiteral("110")},
        {"another line's name", 2030, line(other).name, QStringLiteral("110")},
        {"the line by a valid id", 2030, l.name, QStringLiteral("2030")},
    };
    for (const Case& c : cases) {
        // Each on a screen of its own: the stored lines follow the first answer of a screen.
        StaSelectViewController* screen = openById(0);
        ui->pump(200);  // its own requests fail
        screen->showReply(fullAnswer(c.id, c.name));
        EXPECT_EQ(storedHistoryIds(), QStringList{c.storedAfter}) << c.what;
        EXPECT_TRUE(db.isCollectedWithIntLid(c.storedAfter.toInt())) << c.what;
        EXPECT_NE(screen->lid(), 0) << c.what;
        nav->popViewControllerAnimated(false);
    }
}

// Covered by its settings, pushed over it, the line screen is not leaving: the answer on its way
// then still reaches it, and back on top it asks again.
TEST_F(LineScreenTest, CoveredByItsSettingsItKeepsItsAnswerAndAsksAgainWhenBack)
{
    StaSelectViewController* screen = openById(0);
    ASSERT_TRUE(showsRealtime(screen));
    citysim::Fault late = fault(citysim::FaultKind::Body);
    late.body
        = QJsonDocument(fullAnswer(line(0).realtimeId, QStringLiteral("夜间专线"))).toJson(QJsonDocument::Compact);
    late.delayMs = 150;
    late.remaining = 1;
    sim->faults().set(QStringLiteral("latestio.json"), late);
    screen->currentRefreshTimer()->fire();
    ASSERT_TRUE(ui->pumpUntil([&] { return sim->faults().activeSettings().isEmpty(); }));

    ASSERT_TRUE(ui->tap(screen->navigationItem()->rightBarButtonItems().first()->customView()));
    ASSERT_NE(nav->topViewController(), screen);
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->keyword() == QStringLiteral("夜间专线"); }));

    const qsizetype asked = requests("latestio.json").size();
    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == screen; }));
    EXPECT_TRUE(waitForRequests("latestio.json", int(asked) + 1));
}

// On a network slower than the refresh, the rider's pick in the line chooser still lands: a tick
// while the picked line's question is out sends nothing and cancels nothing.
TEST_F(LineScreenTest, APickInTheLineChooserSurvivesATick)
{
    citysim::Fault choice = fault(citysim::FaultKind::Body);
    const QJsonArray two{QJsonObject{{"id", line(0).realtimeId}, {"name", line(0).name}},
                         QJsonObject{{"id", line(2).realtimeId}, {"name", line(2).name}}};
    choice.body = QJsonDocument(QJsonObject{{"success", 1}, {"result", QJsonObject{{"line", two}}}})
                      .toJson(QJsonDocument::Compact);
    choice.remaining = 1;
    sim->faults().set(QStringLiteral("latestio.json"), choice);
    StaSelectViewController* screen = openById(0);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->lineChooser() != nullptr; }));
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);

    citysim::Fault slow;
    slow.delayMs = 1500;
    sim->faults().set(QStringLiteral("search/line.json"), slow);
    ASSERT_TRUE(ui->tap(ui->findByText(line(2).name)));
    ASSERT_TRUE(ui->tap(screen->lineChooser()->confirmButton()));
    ui->pump(100);
    const qsizetype asked = requests("latestio.json").size();
    screen->currentRefreshTimer()->fire();
    EXPECT_TRUE(ui->pumpUntil(
        [&] { return screen->estationFull().lineHome.lineInLineHomeFull.lineId == line(2).realtimeId; }, 5000));
    EXPECT_EQ(screen->title(), line(2).name);
    EXPECT_EQ(requests("search/line.json").size(), 1);
    EXPECT_EQ(requests("latestio.json").size(), asked);
}

// Opened by name, nothing shows until an answer names a line: each tick asks the name again
// (the picked one once the rider chose in the chooser), none while the chooser waits for the
// rider, and once the line shows the ticks ask for it by its id.
TEST_F(LineScreenTest, OpenedByNameTheNameIsAskedAgainAtEachTickUntilALineShows)
{
    const QJsonArray two{QJsonObject{{"id", line(0).realtimeId}, {"name", line(0).name}},
                         QJsonObject{{"id", line(2).realtimeId}, {"name", line(2).name}}};
    citysim::Fault choice = fault(citysim::FaultKind::Body);
    choice.body = QJsonDocument(QJsonObject{{"success", 1}, {"result", QJsonObject{{"line", two}}}})
                      .toJson(QJsonDocument::Compact);
    const QString typed = QStringLiteral("路");
    const auto lastAsked = [&] { return requests("search/line.json").last().param(QStringLiteral("query")); };

    // Ticks until one asks by name (none does while the failing question is still out).
    const auto ticksUntilAsked = [&](StaSelectViewController* screen, int count) {
        return ui->pumpUntil([&] {
            screen->currentRefreshTimer()->fire();
            return requests("search/line.json").size() >= count;
        });
    };

    sim->faults().set(QStringLiteral("search/line.json"), fault(citysim::FaultKind::Http500));
    auto* screen = StaSelectViewController::initWithKeyword(typed, 0, 0);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(waitForRequests("search/line.json", 1));
    ASSERT_NE(screen->currentRefreshTimer(), nullptr);

    // After a failed first answer a tick asks the typed name again; its answer names two lines.
    sim->faults().set(QStringLiteral("search/line.json"), choice);
    ASSERT_TRUE(ticksUntilAsked(screen, 2));
    EXPECT_EQ(lastAsked(), typed);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->lineChooser() != nullptr; }));

    // While the chooser waits for the rider, a tick asks nothing.
    screen->currentRefreshTimer()->fire();
    ui->pump(300);
    EXPECT_EQ(requests("search/line.json").size(), 2);

    // The pick's own question fails: the next tick asks the picked name, and its answer shows.
    sim->faults().set(QStringLiteral("search/line.json"), fault(citysim::FaultKind::Http500));
    ASSERT_TRUE(ui->tap(ui->findByText(line(2).name)));
    ASSERT_TRUE(ui->tap(screen->lineChooser()->confirmButton()));
    ASSERT_TRUE(waitForRequests("search/line.json", 3));
    EXPECT_EQ(lastAsked(), line(2).name);
    sim->faults().clear(QStringLiteral("search/line.json"));
    ASSERT_TRUE(ticksUntilAsked(screen, 4));
    EXPECT_EQ(lastAsked(), line(2).name);
    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_EQ(screen->title(), line(2).name);

    const qsizetype byName = requests("search/line.json").size();
    const qsizetype byId = requests("latestio.json").size();
    screen->currentRefreshTimer()->fire();
    ASSERT_TRUE(waitForRequests("latestio.json", int(byId) + 1));
    EXPECT_EQ(requests("search/line.json").size(), byName);
}

// A name the server does not know closes the screen: it is not asked again meanwhile.
TEST_F(LineScreenTest, ANameTheServerDoesNotKnowIsNotAskedAgainWhileTheScreenCloses)
{
    citysim::Fault none = fault(citysim::FaultKind::Body);
    none.body = QJsonDocument(QJsonObject{{"success", 1}, {"result", QJsonObject{{"line", QJsonArray()}}}})
                    .toJson(QJsonDocument::Compact);
    sim->faults().set(QStringLiteral("search/line.json"), none);
    auto* screen = StaSelectViewController::initWithKeyword(QStringLiteral("不在这里"), 0, 0);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return Toast::current() != nullptr; }, 5000));
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("不存在此线路"));
    EXPECT_EQ(screen->currentRefreshTimer(), nullptr);
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000));
    EXPECT_EQ(requests("search/line.json").size(), 1);
}

/*
 * Drives the line-at-a-station screen against the simulated city server and checks what it draws,
 * asks and shows. Each test pushes a screen onto the fixture's navigation stack and pumps the UI
 * until the screen's answer arrives. It then reads the logged latestio.json or search/line.json
 * questions, the dialogs, sheets and popovers on screen, and the screen's own state. Faults set on
 * sim->faults() delay, break or replace answers so that failure and race paths can be reached.
 * refreshTimer()->fire() stands in for the periodic tick, and ManualAnimationClock holds
 * animations still until a test advances it.
 */
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <functional>

#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/ToolItem.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Services/SettingViewController.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Popover.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/BusMotion.h"

namespace {

class Bus2StationScreenTest : public BusFixture {
protected:
    // Closes any alert a test leaves up before the base fixture's own teardown runs, so the base
    // teardown always comes last.
    void TearDown() override
    {
        dismissAllAlerts();
        BusFixture::TearDown();
    }

    int stopId(int lineIndex, int position) const
    {
        const citysim::City& c = sim->city();
        return c.stops[line(lineIndex).stops[position]].id;
    }

    // Opens the screen by the line's static id, not its realtime one, and pushes it without
    // animation so it is on top at once; the server's answer later supplies the realtime id.
    Bus2StationViewController* open(int lineIndex, int position)
    {
        const citysim::LineDirection& l = line(lineIndex);
        auto* screen = Bus2StationViewController::initWithLid(l.staticId, stopId(lineIndex, position), l.name);
        nav->pushViewController(screen, false);
        return screen;
    }

    // The line at a station no bus is about to reach: no boarding reminder covers the screen.
    Bus2StationViewController* openWithNoBusNear(int lineIndex, int position)
    {
        // Called before open() so that the screen's first question is asked at the moment this
        // helper sets.
        moveToAQuietMoment(lineIndex, position);
        return open(lineIndex, position);
    }

    bool showsRealtime(Bus2StationViewController* screen)
    {
        // The realtime answer counts as shown once estationFull().type is non-empty; after 5000 ms
        // the wait gives up and returns false, which callers assert on.
        return ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000);
    }

    // sounds and notifications are references into media, so they must be declared after it:
    // members are initialised in declaration order.
    RecordedMedia media;
    FakeSystemSounds& sounds = media.sounds;
    FakeLocalNotifications& notifications = media.notifications;
};

}  // namespace

// Before any answer, the strip already has one column per stop with the requested index at the
// opened position; after the answer, lid() switches from the static to the realtime id.
TEST_F(Bus2StationScreenTest, DrawsTheStaticStripThenTheServersAnswer)
{
    const citysim::LineDirection& l = line(0);
    Bus2StationViewController* screen = open(0, 3);
    EXPECT_EQ(screen->keyword(), l.name);
    EXPECT_EQ(screen->strip()->layout().columns.size(), l.stops.size());
    EXPECT_EQ(screen->strip()->layout().requestedIndex, 3);

    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_EQ(screen->lid(), l.realtimeId);
    EXPECT_EQ(screen->price(), l.price);
    EXPECT_EQ(screen->estationFull().reqStaId, stopId(0, 3));
    // The log keeps questions in the order they were sent, so first() is the opening question and
    // last() the latest refresh.
    const QList<citysim::LogEntry> sent = requests("latestio.json");
    ASSERT_FALSE(sent.isEmpty());
    // The first asks with the static line id, the refreshes with the server's.
    EXPECT_EQ(sent.first().query, QStringLiteral("lid=%1&sid=%2&detail=").arg(l.staticId).arg(stopId(0, 3)));
    EXPECT_EQ(sent.last().verdict, QStringLiteral("ok"));
    // The nearest-bus label is the fixed prefix followed by nearestBus(), so finding that exact
    // text shows the label was drawn from the answer.
    EXPECT_NE(ui->findByText(QStringLiteral("最近一辆:") + screen->nearestBus()), nullptr);
}

TEST_F(Bus2StationScreenTest, OpensFromAStationRowOfTheLineScreen)
{
    const citysim::LineDirection& l = line(0);
    // The line screen is opened at a fixed position; waiting for more than two rows makes sure row
    // 2 exists before it is tapped.
    auto* lineScreen = StaSelectViewController::initWithLid(l.staticId, 24.88, 118.68, l.name);
    nav->pushViewController(lineScreen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return lineScreen->currentTableView()->LineAry().size() > 2; }, 5000));
    TableView* table = lineScreen->currentTableView()->tableView();
    ASSERT_TRUE(ui->tap(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 0))));
    // dynamic_cast yields null if anything other than the station screen ends up on top, which the
    // next assert catches.
    auto* screen = dynamic_cast<Bus2StationViewController*>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    // stationID() is matched with contains on its text, so the row's station ids only need to
    // include the screen's sid.
    EXPECT_TRUE(lineScreen->currentTableView()->stationID().contains(QString::number(screen->sid())));
    // The line's name comes with the screen's own first answer.
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->keyword() == l.name; }, 5000)) << screen->keyword().toStdString();
}

// Answers that keep failing, or keep saying the line is unknown: the ticks go on asking under one
// dialog, which none of those answers takes away; its button, or Escape, closes the screen.
TEST_F(Bus2StationScreenTest, RefreshesGoOnUnderOneDialogThatTheButtonCloses)
{
    struct Case {
        const char* what;
        int lid;
        QString message;
        bool escape;  // the rider presses Escape instead of tapping "确定"
    };
    const QString networkFail = AppResources::localizedString(QStringLiteral("NetworkFail"));
    // The two failure cases use the known static id with a Failure fault; the unknown-line case
    // clears the fault and asks for id 987654, so the message comes from the server's own answer.
    const Case cases[] = {
        {"failed replies", line(0).staticId, networkFail, false},
        {"an unknown line", 987654, QStringLiteral("不存在此线路"), false},
        {"failed replies, closed with Escape", line(0).staticId, networkFail, true},
    };
    citysim::Fault failure;
    failure.kind = citysim::FaultKind::Failure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Faults stay set across loop turns, so each case sets or clears the latestio.json fault
        // itself.
        if (c.lid == line(0).staticId)
            sim->faults().set(QStringLiteral("latestio.json"), failure);
        else
            sim->faults().clear(QStringLiteral("latestio.json"));
        auto* screen = Bus2StationViewController::initWithLid(c.lid, stopId(0, 3), QString());
        nav->pushViewController(screen, false);
        ASSERT_TRUE(ui->pumpUntil([&] { return !failureDialogs().isEmpty(); }, 5000));
        // Held by QPointer so that, if the dialog were deleted, dialog.data() turns null and the
        // comparison below fails rather than reading a freed object.
        const QPointer<AlertView> dialog = failureDialogs().first();
        const qsizetype asked = requests("latestio.json").size();
        // Each pump turn fires a tick; two more logged questions mean the dialog has stayed up
        // through at least two refreshes.
        ASSERT_TRUE(ui->pumpUntil(
            [&] {
                screen->refreshTimer()->fire();
                return requests("latestio.json").size() >= asked + 2;
            },
            5000));
        // Gives a second dialog 200 ms to appear before the list is compared.
        ui->pump(200);
        // The same dialog, never put away and shown again.
        ASSERT_EQ(failureDialogs(), QList<AlertView*>{dialog.data()});
        EXPECT_EQ(dialog->message(), c.message);

        if (c.escape)
            ui->pressKey(Qt::Key_Escape);
        else
            ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
        // Closing the dialog also pops the screen back to root, so each case starts from the same
        // stack.
        EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000));
        EXPECT_TRUE(failureDialogs().isEmpty());
    }
}

TEST_F(Bus2StationScreenTest, LineSheetListsTheOtherLinesAndTheShownOneDoesNothing)
{
    Bus2StationViewController* screen = openWithNoBusNear(0, 3);
    ASSERT_TRUE(showsRealtime(screen));
    // linePassArray holds the other lines through this station; the sheet gets one button per
    // entry plus cancel, e.g. three lines give four buttons.
    const QList<LineBase> passing = screen->estationFull().linePassArray;
    if (passing.isEmpty())
        GTEST_SKIP() << "no other line at this station";
    ASSERT_TRUE(ui->tap(screen->titleButton(BaseTitleClickableViewController::kTitleButtonTag)));
    ActionSheet* sheet = screen->lineSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("线路选择"));
    EXPECT_EQ(sheet->numberOfButtons(), passing.size() + 1);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消"));

    // Cancel: nothing; another line: asked for at its station.
    screen->actionSheetClickedButtonAtIndex(sheet, sheet->cancelButtonIndex());
    // Cancel keeps the realtime id the answer set.
    EXPECT_EQ(screen->lid(), line(0).realtimeId);
    // Index 0 is the first passing line: lid and sid switch to that entry, and the strip's
    // cancel-remind flag is off.
    screen->actionSheetClickedButtonAtIndex(sheet, 0);
    EXPECT_EQ(screen->lid(), passing[0].lineId);
    EXPECT_EQ(screen->sid(), passing[0].sid);
    EXPECT_FALSE(screen->strip()->isCancelRemind());
}

TEST_F(Bus2StationScreenTest, TheDirectionSwitchAsksForTheOppositeLineAtOnce)
{
    Bus2StationViewController* screen = open(0, 3);
    ASSERT_TRUE(showsRealtime(screen));
    // A lid of 0 means no opposite line, so the test asserts a non-zero lid before switching.
    const Opposite opposite = screen->estationFull().oppsite;
    ASSERT_NE(opposite.lid, 0);
    // changeDirection sets lid and sid at once; the question for the new line is recognised by the
    // "lid=<opposite>&" prefix of the last logged query.
    screen->changeDirection();
    EXPECT_EQ(screen->lid(), opposite.lid);
    EXPECT_EQ(screen->sid(), opposite.sid);
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            const QList<citysim::LogEntry> sent = requests("latestio.json");
            return !sent.isEmpty() && sent.last().query.startsWith(QStringLiteral("lid=%1&").arg(opposite.lid));
        },
        3000));
}

namespace {

// The settings button of a line screen's bar: the item next to the favourite button.
View* settingsButton(ViewController* screen)
{
    // Scans from index 1; when item i's custom view holds the collect-button tag, item i-1's view
    // is returned. Returns null if no item after the first holds that tag.
    const QList<BarButtonItem*> items = screen->navigationItem()->rightBarButtonItems();
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (items[i]->customView() && items[i]->customView()->viewWithTag(BaseViewController::kCollectButtonTag))
            return items[i - 1]->customView();
    }
    return nullptr;
}

View* collectButton(NavigationController* nav)
{
    return nav->navigationBar()->viewWithTag(BaseViewController::kCollectButtonTag);
}

// Kind None with a delay yields a correct answer that arrives ms milliseconds late.
citysim::Fault delayed(int ms)
{
    citysim::Fault slow;
    slow.kind = citysim::FaultKind::None;
    slow.delayMs = ms;
    return slow;
}

}  // namespace

TEST_F(Bus2StationScreenTest, OpenedByNameTheHeaderWaitsForTheLine)
{
    const citysim::LineDirection& l = line(1);
    // Line searches are delayed 400 ms, so at the 100 ms check below the answer cannot have
    // arrived yet.
    sim->faults().set(QStringLiteral("search/line.json"), delayed(400));
    auto* lineScreen = StaSelectViewController::initWithKeyword(l.name, 0, 0);
    nav->pushViewController(lineScreen, false);
    ui->pump(100);
    EXPECT_EQ(ui->findByText(QStringLiteral("暂无信息")), nullptr);
    // Until the answer names the line, no switch button is built; it must exist once
    // estationFull() is filled.
    EXPECT_EQ(lineScreen->switchButton(), nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return !lineScreen->estationFull().type.isEmpty(); }, 5000));
    EXPECT_NE(lineScreen->switchButton(), nullptr);
    EXPECT_FALSE(lineScreen->nearestBus().isEmpty());
    nav->popViewControllerAnimated(false);

    auto* screen = Bus2StationViewController::initWithKeyword(l.name, 0, 0);
    nav->pushViewController(screen, false);
    ui->pump(100);
    EXPECT_EQ(ui->findByText(QStringLiteral("暂无信息")), nullptr);
    // Neither the bare placeholder nor the nearest-bus label with it may show while the search is
    // still out.
    EXPECT_EQ(ui->findByText(QStringLiteral("最近一辆:暂无信息")), nullptr);
    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_NE(ui->findByText(QStringLiteral("最近一辆:") + screen->nearestBus()), nullptr);
}

TEST_F(Bus2StationScreenTest, ANameTheServerDoesNotKnowShowsADialogThatCloses)
{
    struct Case {
        const char* what;
        QString name;
        QString message;
    };
    // The city's line search answers an unknown name with its own message; a line id it does not
    // know (asked with no name) with no message at all.
    const Case cases[] = {
        {"unknown name", QStringLiteral("不在这里"), QStringLiteral("没有找到相关线路")},
        {"unknown id", QString(), QStringLiteral("不存在此线路")},
    };
    for (const Case& c : cases) {
        // An empty name asks by the unknown id 987654 with no name; otherwise by the name at
        // position 0,0.
        auto* screen = c.name.isEmpty() ? Bus2StationViewController::initWithLid(987654, 0, QString())
                                        : Bus2StationViewController::initWithKeyword(c.name, 0, 0);
        nav->pushViewController(screen, false);
        ASSERT_TRUE(ui->pumpUntil([&] { return !failureDialogs().isEmpty(); }, 5000)) << c.what;
        EXPECT_EQ(failureDialogs().first()->message(), c.message) << c.what;
        ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定")))) << c.what;
        EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 3000)) << c.what;
    }
}

TEST_F(Bus2StationScreenTest, WithoutAStationItAsksByLineAndPosition)
{
    const citysim::LineDirection& l = line(0);
    // A sid of 0 means no station, so the question carries an empty sid and the position, printed
    // with six decimals as pos=0.000000,0.000000.
    auto* screen = Bus2StationViewController::initWithLid(l.staticId, 0, l.name);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(waitForRequests("latestio.json", 1));
    EXPECT_EQ(requests("latestio.json").first().query,
              QStringLiteral("lid=%1&sid=&pos=0.000000,0.000000&detail=").arg(l.staticId));
    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_EQ(screen->lid(), l.realtimeId);
}

TEST_F(Bus2StationScreenTest, SeveralLinesByTheNameAreOfferedAndThePickIsAskedFor)
{
    // A part of a name that several lines share.
    const QString part = QStringLiteral("路");
    auto* screen = Bus2StationViewController::initWithKeyword(part, 0, 0);
    nav->pushViewController(screen, false);
    // Polled until the chooser appears; dataArray() lists the candidate names and the confirm
    // button picks the first.
    CustomiziedAlertForIOS7* chooser = nullptr;
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            chooser = screen->lineChooser();
            return chooser != nullptr;
        },
        5000));
    const QStringList names = chooser->dataArray();
    ASSERT_GE(names.size(), 2);
    ASSERT_TRUE(ui->tap(chooser->confirmButton()));
    // Two searches: the first for the part of the name, the second for the picked line.
    ASSERT_TRUE(waitForRequests("search/line.json", 2));
    EXPECT_EQ(requests("search/line.json").last().param(QStringLiteral("query")), names.first());
    EXPECT_EQ(requests("search/line.json").last().param(QStringLiteral("pos")), QStringLiteral("0.000000,0.000000"));
    ASSERT_TRUE(showsRealtime(screen));
    EXPECT_EQ(screen->keyword(), names.first());
}

TEST_F(Bus2StationScreenTest, TheFavouriteButtonKeepsAndDropsTheLine)
{
    const citysim::LineDirection& l = line(2);
    Bus2StationViewController* screen = open(2, 2);
    ASSERT_TRUE(showsRealtime(screen));
    ui->pump(50);
    dismissAllAlerts();  // a boarding reminder may be up
    // The first tap keeps the line under its realtime id and name; the second drops it.
    // FMDBUserData is built fresh for each read of the store.
    ASSERT_TRUE(ui->tap(collectButton(nav)));
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("收藏成功"));
    const QList<LineCollection> kept = FMDBUserData().getAllCollection();
    // Exactly one entry assumes the store holds no favourite when the test starts.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().lineId, l.realtimeId);
    EXPECT_EQ(kept.first().name, l.name);
    ASSERT_TRUE(ui->tap(collectButton(nav)));
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("已取消收藏"));
    EXPECT_TRUE(FMDBUserData().getAllCollection().isEmpty());
}

TEST_F(Bus2StationScreenTest, PickingTheShownLineInTheSheetDoesNothing)
{
    Bus2StationViewController* screen = openWithNoBusNear(0, 3);
    ASSERT_TRUE(showsRealtime(screen));
    // The city lists the other lines through the station; an answer that lists the shown one too.
    const int lid = screen->lid();
    const QString name = screen->keyword();
    const QJsonObject header{{"id", lid}, {"name", name}};
    const QJsonArray passing{QJsonObject{{"id", lid}, {"sid", screen->sid()}, {"name", name}}};
    // A hand-built reply, fed straight to showReply without the server, whose passing list names
    // the shown line itself.
    screen->showReply(QJsonObject{
        {"success", 1},
        {"result", QJsonObject{{"type", 1}, {"line_home", QJsonObject{{"line", header}}}, {"line_pass", passing}}}});
    ASSERT_TRUE(ui->tap(screen->titleButton(BaseTitleClickableViewController::kTitleButtonTag)));
    ActionSheet* sheet = screen->lineSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->buttonTitleAtIndex(0), name);
    // The count taken before the tap must be unchanged 200 ms later: picking the shown line asks
    // nothing and keeps lid and strip.
    const int asked = int(requests("latestio.json").size());
    ASSERT_TRUE(ui->tap(sheet->buttons().first()));
    ui->pump(200);
    EXPECT_EQ(int(requests("latestio.json").size()), asked);
    EXPECT_EQ(screen->lid(), lid);
    EXPECT_EQ(screen->strip()->layout().columns.size(), line(0).stops.size());
}

TEST_F(Bus2StationScreenTest, BothLineScreensOpenTheSettings)
{
    // Polls for a settings screen on top for up to 2000 ms; the poll's result is ignored, so it
    // returns null on timeout and the callers assert on that.
    const auto settingsOnTop = [&] {
        SettingViewController* settings = nullptr;
        ui->pumpUntil(
            [&] {
                settings = dynamic_cast<SettingViewController*>(nav->topViewController());
                return settings != nullptr;
            },
            2000);
        return settings;
    };
    const citysim::LineDirection& l = line(0);
    auto* lineScreen = StaSelectViewController::initWithLid(l.staticId, 24.88, 118.68, l.name);
    nav->pushViewController(lineScreen, false);
    ui->pump(50);
    ASSERT_TRUE(ui->tap(settingsButton(lineScreen)));
    SettingViewController* settings = settingsOnTop();
    ASSERT_NE(settings, nullptr);
    // Settings reached from the bar button report isPover false; only the tool popover's entry
    // below sets it true.
    EXPECT_FALSE(settings->isPover);
    nav->popViewControllerAnimated(false);

    Bus2StationViewController* screen = open(0, 3);
    ASSERT_TRUE(showsRealtime(screen));
    dismissAllAlerts();  // a boarding reminder may be up
    ASSERT_TRUE(ui->tap(settingsButton(screen)));
    settings = settingsOnTop();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isPover);
    nav->popViewControllerAnimated(false);
    // Waits until the station screen is back on top before the popover callback is invoked.
    ui->pumpUntil([&] { return nav->topViewController() == screen; }, 2000);

    // The tool popover's entry opens the one that knows where it came from.
    screen->callBackWithIDType(0, ToolItem::Setting);
    settings = settingsOnTop();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isPover);
}

TEST_F(Bus2StationScreenTest, TheToolPopoverClosedWithoutAChoiceFadesAwayAndTheScreenStays)
{
    // Each way of closing it without a choice. The popover is deleted at once while its fade
    // still runs; the fade's end must not touch what was deleted (a sanitizer build reports it).
    struct Way {
        const char* name;
        // Takes the driver and the pull-down button; only the second way uses the button.
        std::function<void(UIDriver&, View* pullDown)> close;
    };
    const Way ways[] = {
        {"a touch outside", [](UIDriver& ui, View*) { ui.tapAt(QPointF(160, 420)); }},
        {"the pull-down button again", [](UIDriver& ui, View* pullDown) { ui.tap(pullDown); }},
        {"Escape", [](UIDriver& ui, View*) { ui.pressKey(Qt::Key_Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Animations run only when advance() is called: 0.3 s lets the popover finish appearing,
        // 0.5 s after closing lets the fade end. The clock is created anew on each loop turn.
        ManualAnimationClock clock;
        Bus2StationViewController* screen = openWithNoBusNear(0, 3);
        ASSERT_TRUE(showsRealtime(screen));
        // The first right bar item is the pull-down that opens the tool popover.
        View* pullDown = screen->navigationItem()->rightBarButtonItems().first()->customView();
        ASSERT_TRUE(ui->tap(pullDown));
        clock.advance(0.3);
        ASSERT_NE(screen->popoverController(), nullptr);
        ASSERT_NE(ui->findByText(QStringLiteral("分享")), nullptr);

        way.close(*ui, pullDown);
        ui->pump();
        clock.advance(0.5);
        ui->pump();
        EXPECT_EQ(screen->popoverController(), nullptr);
        EXPECT_EQ(ui->findByText(QStringLiteral("分享")), nullptr);
        EXPECT_EQ(nav->topViewController(), screen);
        // The screen goes on working: the menu opens again.
        ASSERT_TRUE(ui->tap(pullDown));
        clock.advance(0.3);
        EXPECT_NE(ui->findByText(QStringLiteral("分享")), nullptr);
        // Popping to root and advancing the clock lets the next way start with no screen or fade
        // left over.
        nav->popToRootViewControllerAnimated(false);
        ui->pump();
        clock.advance(0.5);
    }
}

TEST_F(Bus2StationScreenTest, TheToolMenuIsRuledBetweenItsRowsButNotBelowTheLast)
{
    Bus2StationViewController* screen = openWithNoBusNear(0, 3);
    ASSERT_TRUE(showsRealtime(screen));
    ASSERT_TRUE(ui->tap(screen->navigationItem()->rightBarButtonItems().first()->customView()));
    // The bottom pixel row of an entry's row: the rule's grey, or the bubble's dark.
    auto ruledBelow = [&](const char* entry) {
        View* v = ui->findByText(QString::fromUtf8(entry));
        // Climbs from the label to its enclosing table cell; false if the text is not found or not
        // inside a cell.
        while (v && !qobject_cast<TableViewCell*>(v))
            v = v->superview();
        if (!v)
            return false;
        const QRectF row = UIDriver::frameInWindow(v);
        // The snapshot is taken at scale 2.0, so points double and bottom*2-1 is the last pixel
        // row inside the cell; a row ending at 100 pt is read at pixel row 199.
        const QImage picture = ui->snapshot(nullptr, 2.0);
        const QColor pixel = picture.pixelColor(int(row.center().x() * 2), int(row.bottom() * 2) - 1);
        // The rule's grey is about 90 in each channel, matched within 11 either way.
        return std::abs(pixel.red() - 90) < 12 && std::abs(pixel.green() - 90) < 12 && std::abs(pixel.blue() - 90) < 12;
    };
    // The entry above the last row must be ruled; the last row must not be.
    EXPECT_TRUE(ruledBelow("纠错"));
    EXPECT_FALSE(ruledBelow("复制"));
}

// Covered by its settings, pushed over it, the line at a station is not leaving: the answer on
// its way still reaches it, and back on top it asks again at once, not at its next tick.
TEST_F(Bus2StationScreenTest, CoveredByItsSettingsItKeepsItsAnswerAndAsksAgainWhenBack)
{
    // Ticks 30 s apart: a question within the wait below is the return's own.
    UserDefaults::standard().setInteger(QStringLiteral("refresh_time"), 2);
    Bus2StationViewController* screen = openWithNoBusNear(0, 3);
    ASSERT_TRUE(showsRealtime(screen));
    dismissAllAlerts();
    // One answer only (remaining 1), 150 ms late, whose header renames the realtime line so its
    // arrival can be seen.
    citysim::Fault late;
    late.kind = citysim::FaultKind::Body;
    const QJsonObject header{{"id", line(0).realtimeId}, {"name", QStringLiteral("夜间专线")}};
    late.body = QJsonDocument(QJsonObject{{"success", 1},
                                          {"result", QJsonObject{{"type", "1"},
                                                                 {"line_home", QJsonObject{{"line", header}}}}}})
                    .toJson(QJsonDocument::Compact);
    late.delayMs = 150;
    late.remaining = 1;
    sim->faults().set(QStringLiteral("latestio.json"), late);
    ASSERT_NE(screen->refreshTimer(), nullptr);
    screen->refreshTimer()->fire();
    // The fault's settings empty once its single answer is taken, i.e. the tick's question has
    // gone out; settings are pushed while that answer is still late.
    ASSERT_TRUE(ui->pumpUntil([&] { return sim->faults().activeSettings().isEmpty(); }));

    ASSERT_TRUE(ui->tap(settingsButton(screen)));
    ASSERT_NE(nav->topViewController(), screen);
    // The name changes while settings cover the screen, so the late answer reached the covered
    // screen.
    EXPECT_TRUE(ui->pumpUntil([&] { return screen->keyword() == QStringLiteral("夜间专线"); }));

    const qsizetype asked = requests("latestio.json").size();
    ui->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == screen; }));
    // Closing settings with Escape must bring at least one more question, even with ticks 30 s
    // apart.
    EXPECT_TRUE(waitForRequests("latestio.json", int(asked) + 1, 10000));
}

// On a network slower than the refresh, the rider's pick of another line in the title's sheet
// still lands: a tick while the picked line's question is out sends nothing and cancels nothing.
TEST_F(Bus2StationScreenTest, APickInTheTitleSheetSurvivesATick)
{
    // Ticks 30 s apart: the only tick is the one the test fires.
    UserDefaults::standard().setInteger(QStringLiteral("refresh_time"), 2);
    const citysim::City& c = sim->city();
    int position = -1;
    // Finds the first stop where a line with a different name passes; setting position ends the
    // outer loop.
    for (int p = 0; p < line(0).stops.size() && position < 0; ++p)
        for (int other : c.linesThroughGroup(c.stops[line(0).stops[p]].group))
            if (c.lines[other].name != line(0).name)
                position = p;
    ASSERT_GE(position, 0) << "no other line meets the first one";
    Bus2StationViewController* screen = openWithNoBusNear(0, position);
    ASSERT_TRUE(showsRealtime(screen));
    dismissAllAlerts();
    const QList<LineBase> passing = screen->estationFull().linePassArray;
    ASSERT_FALSE(passing.isEmpty());
    const LineBase picked = passing.first();

    // Answers come 1500 ms late, so the picked line's question is still out when the tick fires.
    sim->faults().set(QStringLiteral("latestio.json"), delayed(1500));
    ASSERT_TRUE(ui->tap(screen->titleButton(BaseTitleClickableViewController::kTitleButtonTag)));
    ASSERT_NE(screen->lineSheet(), nullptr);
    const qsizetype asked = requests("latestio.json").size();
    // Both directions of a line may pass the station under one name: the sheet's first row.
    ASSERT_TRUE(ui->tap(screen->lineSheet()->buttons().value(0)));
    ui->pump(100);
    ASSERT_NE(screen->refreshTimer(), nullptr);
    // A tick while the pick's question is out.
    screen->refreshTimer()->fire();
    EXPECT_TRUE(ui->pumpUntil(
        [&] { return screen->estationFull().lineHome.lineInLineHomeFull.lineId == picked.lineId; }, 5000));
    ui->pump(200);
    const QList<citysim::LogEntry> sent = requests("latestio.json");
    // Exactly one new question, the pick's: the tick sent nothing of its own.
    ASSERT_EQ(sent.size(), asked + 1) << "the tick asked again";
    EXPECT_EQ(sent.last().verdict.toStdString(), "ok");
    EXPECT_EQ(sent.last().param(QStringLiteral("lid")), QString::number(picked.lineId));
}

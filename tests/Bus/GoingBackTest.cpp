/*
 * Checks that the ways back on desktop and phone act on what is on top. The ways are Escape,
 * Alt+Left, the mouse's back button and a drag from the left edge. Each pops the top screen and
 * does nothing at the root. It first closes a menu, sheet or alert over the screen, leaves a
 * search for the screen it was opened from, and leaves Escape alone while an input method
 * composes. A way is a name for SCOPED_TRACE plus an action on the UIDriver, and the tests loop
 * over every pairing, opening a fresh screen each round. The fixture lends the app a fake
 * pasteboard and, on teardown, closes alerts still up before removing it.
 */
#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <functional>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/BusBaseInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/testing/FakePasteboard.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationItem.h"
#include "tests/Bus/BusFixture.h"

namespace {

// The desktop's ways back and the phone's, each given as the rider gives it.
struct Way {
    // Shown by SCOPED_TRACE so a failure names the way that caused it.
    const char* name;
    std::function<void(UIDriver&)> go;
};

// The edge drag is kept apart because the test over popovers, sheets and alerts loops over these
// three only.
const Way kKeys[] = {
    {"Escape", [](UIDriver& ui) { ui.pressKey(Qt::Key_Escape); }},
    {"Alt+Left", [](UIDriver& ui) { ui.pressKey(Qt::Key_Left, Qt::AltModifier); }},
    {"the mouse's back button", [](UIDriver& ui) { ui.clickMouseButton(Qt::BackButton, QPointF(160, 300)); }},
};
// Starts 3 points in from the left edge, at height 300.
const Way kEdgeDrag
    = {"a drag from the left edge", [](UIDriver& ui) { ui.dragFrom(QPointF(3, 300), QPointF(150, 4)); }};

class GoingBackTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        // The tool menu's copy action goes to this fake rather than the system clipboard.
        Pasteboard::setShared(&pasteboard);
    }
    void TearDown() override
    {
        // An alert still showing, for instance after an assertion ended a test early, is closed
        // with button 0 and no animation so it cannot cover the next test.
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        // Unset before the fixture is destroyed, since the fake dies with it.
        Pasteboard::setShared(nullptr);
        BusFixture::TearDown();
    }

    // The line-at-station screen, with its data in.
    Bus2StationViewController* openLineAtStation()
    {
        // The same line and stop position (0, 3) as the screen opened below.
        moveToAQuietMoment(0, 3);  // no boarding reminder over the screen
        const citysim::LineDirection& l = line(0);
        // `l.stops` holds indexes into the city's stops; the screen wants the stop's own id.
        const int stop = sim->city().stops[l.stops[3]].id;
        auto* screen = Bus2StationViewController::initWithLid(l.staticId, stop, l.name);
        nav->pushViewController(screen, false);
        // The wait's result is not checked here; callers assert `isNetworkFinished` themselves.
        ui->pumpUntil([&] { return screen->isNetworkFinished(); }, 5000);
        return screen;
    }
    bool openToolMenu(Bus2StationViewController* screen)
    {
        // The first right bar item opens the menu; true only when the tap lands and the menu's
        // "分享" entry is found.
        return ui->tap(screen->navigationItem()->rightBarButtonItems().first()->customView())
            && ui->findByText(QStringLiteral("分享"));
    }

    // Owned by the fixture, so it lives as long as the shared pasteboard points at it.
    FakePasteboard pasteboard;
};

}  // namespace

TEST_F(GoingBackTest, EachWayBackPressesTheBackButtonOfTheScreenOnTopAndNothingAtTheRoot)
{
    // All four ways, the edge drag included.
    QList<Way> ways(std::begin(kKeys), std::end(kKeys));
    ways << kEdgeDrag;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each round pushes a new screen over the root, which the previous round returned to.
        Bus2StationViewController* screen = openLineAtStation();
        ASSERT_TRUE(screen->isNetworkFinished());
        way.go(*ui);
        EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 2000));

        // The root shows no back button: it stays, and the stack with it.
        way.go(*ui);
        // 20 ms is long enough for a wrong pop to start; both the top screen and a stack of
        // exactly one are checked.
        ui->pump(20);
        EXPECT_EQ(nav->topViewController(), root);
        EXPECT_EQ(nav->viewControllers().size(), 1);
    }
}

TEST_F(GoingBackTest, OverAPopoverASheetOrAnAlertEachKeyIsItsCancelAndTheScreenStays)
{
    // What stands over the screen, opened by the rider, and whether it still shows.
    struct Over {
        const char* name;
        // True once what was opened is on screen; `shows` is polled after the key to see it close.
        std::function<bool(Bus2StationViewController*)> open;
        std::function<bool()> shows;
    };
    const Over overs[] = {
        {"the tool menu", [this](Bus2StationViewController* s) { return openToolMenu(s); },
         [this] { return ui->findByText(QStringLiteral("分享")) != nullptr; }},
        {"the share sheet",
         [this](Bus2StationViewController* s) {
             // The share sheet is reached through the menu's "分享" entry and is ready once its
             // "短信分享" item appears.
             return openToolMenu(s) && ui->tap(ui->findByText(QStringLiteral("分享")))
                 && ui->findByText(QStringLiteral("短信分享"));
         },
         [this] { return ui->findByText(QStringLiteral("短信分享")) != nullptr; }},
        {"the copy alert",
         [this](Bus2StationViewController* s) {
             // The alert is opened by the menu's "复制" entry, which uses the fake pasteboard.
             return openToolMenu(s) && ui->tap(ui->findByText(QStringLiteral("复制")))
                 && !AlertView::visibleAlertViews().isEmpty();
         },
         [] { return !AlertView::visibleAlertViews().isEmpty(); }},
    };
    // Three things over the screen by three keys: nine rounds, each on a freshly opened screen.
    for (const Over& over : overs) {
        for (const Way& way : kKeys) {
            SCOPED_TRACE(std::string(over.name) + ", " + way.name);
            Bus2StationViewController* screen = openLineAtStation();
            ASSERT_TRUE(over.open(screen));
            way.go(*ui);
            // The key must only close what stands over the screen: the screen stays on top with no
            // popover left.
            EXPECT_TRUE(ui->pumpUntil([&] { return !over.shows(); }, 2000));
            EXPECT_EQ(nav->topViewController(), screen);
            EXPECT_EQ(screen->popoverController(), nullptr);
            // Nothing over it any more: the next press goes back.
            way.go(*ui);
            // With nothing over it, the same way now pops to the root.
            EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }, 2000));
        }
    }
}

// The line and station searches hide the bar and show "返回" in their search bar instead: every
// way back presses it, with the keyboard up and text typed, and the rider lands where the
// search was opened from.
TEST_F(GoingBackTest, OnASearchEachWayBackIsItsReturnButton)
{
    struct Search {
        const char* name;
        // Run while the screen from which the search opens is on top; true when every step
        // succeeded.
        std::function<bool()> open;  // from the screen on top
    };
    const Search searches[] = {
        {"the line search from the home", [this] { return ui->tap(ui->findByText(QStringLiteral("线路查询"))); }},
        {"the station search from the station map",
         [this] {
             // Home's "站点查询" opens the station map, and once it is on top its "icon_map_search"
             // button opens the search.
             return ui->tap(ui->findByText(QStringLiteral("站点查询"))) && ui->pumpUntil([&] {
                 return dynamic_cast<MapStationSearchViewController*>(nav->topViewController());
             }) && ui->tap(ui->find<Button>([](Button* b) {
                 return UIDriver::imageNameOf(b) == QStringLiteral("icon_map_search");
             }));
         }},
    };
    QList<Way> ways(std::begin(kKeys), std::end(kKeys));
    ways << kEdgeDrag;
    for (const Search& search : searches) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(search.name) + ", " + way.name);
            // A fresh home as the only screen each round, so `from` below is the home or the
            // station map.
            nav->setViewControllers({new TransferSearchViewController()}, false);
            ui->pump(20);
            ASSERT_TRUE(search.open());
            ASSERT_TRUE(
                ui->pumpUntil([&] { return dynamic_cast<BusBaseInputViewController*>(nav->topViewController()); }));
            // The screen under the search, taken before going back; `value` gives null if the
            // stack holds fewer than two.
            ViewController* from = nav->viewControllers().value(nav->viewControllers().size() - 2);
            ASSERT_TRUE(ui->pumpUntil([] { return Keyboard::instance()->isVisible(); }));
            // With text typed and the keyboard up, the ways back must still leave the search.
            ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("1")));
            ASSERT_EQ(dynamic_cast<BusBaseInputViewController*>(nav->topViewController())->searchBar()->text(),
                      QStringLiteral("1"));
            way.go(*ui);
            EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == from; }, 2000));
            // Leaving the search also hides the on-screen keyboard.
            EXPECT_TRUE(ui->pumpUntil([] { return !Keyboard::instance()->isVisible(); }, 2000));
        }
    }
}

// A syllable the desktop's input method is composing in the search field keeps its Escape;
// once it is turned into characters, Escape leaves the search.
TEST_F(GoingBackTest, EscapeWhileTheInputMethodComposesIsTheInputMethods)
{
    auto* home = new TransferSearchViewController();
    nav->setViewControllers({home}, false);
    ui->pump(20);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("线路查询"))));
    auto* search = dynamic_cast<BusBaseInputViewController*>(nav->topViewController());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(ui->pumpUntil([] { return QApplication::focusWidget() != nullptr; }));
    // Preedit "gong" with no attributes, sent to the focused field: Escape belongs to the input
    // method, so the search stays.
    QInputMethodEvent composing(QStringLiteral("gong"), {});
    QCoreApplication::sendEvent(QApplication::focusWidget(), &composing);
    ui->pressKey(Qt::Key_Escape);
    ui->pump(50);
    EXPECT_EQ(nav->topViewController(), search);

    // An event with only a commit string ends the composition and puts "公" into the field; the
    // next Escape returns to the home.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("公"));
    QCoreApplication::sendEvent(QApplication::focusWidget(), &committed);
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("公"));
    ui->pressKey(Qt::Key_Escape);
    EXPECT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == home; }, 2000));
}

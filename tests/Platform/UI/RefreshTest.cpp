/*
 * Drives a notice list through a test UI driver to check pull to refresh and the load-more footer.
 * The fixture builds a window whose navigation root holds a 320 by 504 table and serves its rows
 * from the rows list. It counts refresh control value changes in refreshes and footer taps in
 * moreTaps, and the footer's tap action also switches the footer to loading. Tests pull with the
 * pull helper, which keeps the finger down so a test can inspect the offset and status label
 * mid-drag before releasing with touchUp at the point it returns. The trigger distance of 65 is
 * both the pull needed to fire a refresh and the offset the content rests at while the refresh
 * runs.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LoadMoreView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A notice list: pull to refresh above, a "more" footer below.
struct NoticeListFixture : ::testing::Test, TableViewDataSource, TableViewDelegate {
    Window window;
    // Created with the fixture and handed to the navigation controller in SetUp; the fixture keeps
    // only the pointer.
    ViewController* screen = new ViewController();
    // Set in SetUp; the tests reach the table, refresh control and footer through these pointers
    // once they are in the view tree.
    TableView* table = nullptr;
    RefreshControl* refresh = nullptr;
    LoadMoreView* footer = nullptr;
    // Backs the data source, which reads it on every call, so a test that changes it must call
    // reloadData, as the empty-list and gallery tests do.
    QStringList rows;
    // Counts ValueChanged events from the refresh control, whether a pull or beginRefreshing
    // started them.
    int refreshes = 0;
    // Counts footer touch-up actions; a tap the footer ignores while loading shows up as this
    // count not rising.
    int moreTaps = 0;

    void SetUp() override
    {
        screen->setTitle(QStringLiteral("消息"));
        auto* nav = NavigationController::initWithRootViewController(screen);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
        // Three rows of 64 points fill only 192 of the 504-point table, so every pull starts with
        // the content at offset 0.
        for (int i = 1; i <= 3; ++i)
            rows.append(QStringLiteral("第%1条：K1路因道路施工临时改道").arg(i));
        table = new TableView(QRectF(0, 0, 320, 504));
        table->setBackgroundColor(Color::rgb(241, 241, 241));
        table->setRowHeight(64);
        table->setDataSource(this);
        table->setDelegate(this);
        refresh = new RefreshControl();
        // The action only counts; nothing here ends the refresh, so each test calls endRefreshing
        // itself.
        refresh->addAction(ControlEventValueChanged, [this](Control*) { ++refreshes; });
        table->setRefreshControl(refresh);
        footer = new LoadMoreView();
        footer->setTitle(QStringLiteral("更多消息"));
        // Because loading is set inside the tap action, the footer hides its button at once, which
        // footerIsAButtonUntilItLoads checks right after the tap.
        footer->addAction(ControlEventTouchUpInside, [this](Control*) {
            ++moreTaps;
            footer->setLoading(true);
        });
        table->setTableFooterView(footer);
        screen->view()->addSubview(table);
    }

    // Reads rows on every call, so an emptied list reports zero rows after reloadData.
    int numberOfRowsInSection(TableView*, int) override { return static_cast<int>(rows.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        // Reuses a cell under the "Cell" identifier when the table offers one, otherwise builds a
        // Subtitle-style cell under that same identifier.
        TableViewCell* cell = t->dequeueReusableCellWithIdentifier(QStringLiteral("Cell"));
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("Cell"));
        // value returns an empty string for a row past the end instead of failing.
        cell->textLabel()->setText(rows.value(path.row));
        cell->textLabel()->setFont(Font::systemFontOfSize(15));
        // The row number fills the last digit of the detail text, so rows 0, 1 and 2 get stamps
        // ending in 0, 1 and 2.
        cell->detailTextLabel()->setText(QStringLiteral("2026-12-12 08:3%1").arg(path.row));
        cell->detailTextLabel()->setTextColor(Color::grayColor());
        return cell;
    }

    // Holds a pull of `points` of finger travel (the content follows at half the speed past the top).
    QPointF pull(UIDriver& ui, double points)
    {
        // Starting 100 points above the table's center leaves room below it for the longest pulls
        // these tests use.
        const QPointF start = UIDriver::frameInWindow(table).center() - QPointF(0, 100);
        ui.touchDown(start);
        // Ten even moves, so a 170-point pull goes down 17 points per step and the control sees a
        // gradual drag.
        for (int i = 1; i <= 10; ++i)
            ui.touchMove(start + QPointF(0, points * i / 10));
        // The finger is still down; callers pass this point to touchUp to release it.
        return start + QPointF(0, points);
    }
};

}  // namespace

TEST_F(NoticeListFixture, pullingPastTheTriggerDistanceRefreshesOnce)
{
    UIDriver ui(&window);
    // Pins the constant that the offsets below are compared against.
    EXPECT_EQ(RefreshControl::kTriggerDistance, 65);
    // 100 points of finger travel pull the content about 45 down: not enough.
    QPointF at = pull(ui, 100);
    EXPECT_LT(table->contentOffset().y(), -30);
    EXPECT_GT(table->contentOffset().y(), -65);
    // Short of the trigger distance, the status label keeps its idle text.
    EXPECT_EQ(UIDriver::textOf(refresh->statusLabel()), QStringLiteral("下拉刷新"));
    // Releasing short of the trigger fires nothing, and the content springs back to 0.
    ui.touchUp(at);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(table->contentOffset().y(), 0);

    // 170 points of travel pass the trigger, and the status label switches to its release text
    // while the finger is still down.
    at = pull(ui, 170);
    EXPECT_LE(table->contentOffset().y(), -65);
    EXPECT_EQ(UIDriver::textOf(refresh->statusLabel()), QStringLiteral("松开即可刷新"));
    // Releasing past the trigger sends exactly one ValueChanged and puts the control into
    // refreshing, with its loading text.
    ui.touchUp(at);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    EXPECT_EQ(UIDriver::textOf(refresh->statusLabel()), QStringLiteral("加载中..."));
    // The content rests open while the refresh runs, and a second pull starts nothing.
    EXPECT_EQ(table->contentOffset().y(), -65);
    ui.touchUp(pull(ui, 200));
    EXPECT_EQ(refreshes, 1);

    // pump lets the closing settle before the offset and the top inset are checked back at 0 and
    // the label is back to idle.
    refresh->endRefreshing();
    ui.pump();
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(UIDriver::textOf(refresh->statusLabel()), QStringLiteral("下拉刷新"));
    // Only the prefix of the last-updated text is checked; the test does not fix the rest.
    EXPECT_TRUE(UIDriver::textOf(refresh->lastUpdatedLabel()).startsWith(QStringLiteral("最后更新: ")));
}

TEST_F(NoticeListFixture, aRefreshStartedFromCodeOpensTheListAndTellsTheScreen)
{
    // An empty list, to show that refreshing does not depend on there being rows.
    rows.clear();
    table->reloadData();
    UIDriver ui(&window);
    // beginRefreshing sends ValueChanged itself, as refreshes reaching 1 shows, and opens the
    // content to the trigger offset.
    refresh->beginRefreshing();
    ui.pump();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(table->contentOffset().y(), -65);
    EXPECT_TRUE(UIDriver::isShown(refresh->statusLabel()));
    // A second beginRefreshing while a refresh is running sends nothing, and the doubled
    // endRefreshing below still leaves the list closed with no leftover inset.
    refresh->beginRefreshing();
    EXPECT_EQ(refreshes, 1);
    refresh->endRefreshing();
    refresh->endRefreshing();
    ui.pump();
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(table->contentInset().top, 0);
    // An empty list can still be pulled.
    ui.touchUp(pull(ui, 160));
    EXPECT_EQ(refreshes, 2);
    // Ends the refresh that the pull started.
    refresh->endRefreshing();
}

TEST_F(NoticeListFixture, footerIsAButtonUntilItLoads)
{
    UIDriver ui(&window);
    // Kept so the test can check that the button hides while the footer loads.
    Button* more = footer->button();
    ASSERT_TRUE(UIDriver::isShown(more));
    EXPECT_EQ(UIDriver::textOf(more), QStringLiteral("更多消息"));
    EXPECT_EQ(footer->height(), LoadMoreView::kHeight);
    // The tap must land; the action counts it and sets loading.
    ASSERT_TRUE(ui.tap(footer));
    EXPECT_EQ(moreTaps, 1);
    EXPECT_TRUE(footer->isLoading());
    EXPECT_FALSE(UIDriver::isShown(more));
    EXPECT_TRUE(footer->activityIndicator()->isAnimating());
    // While the footer is loading, a second tap does not reach the action.
    ui.tap(footer);
    EXPECT_EQ(moreTaps, 1);
    // Clearing loading from code makes the footer respond to taps again.
    footer->setLoading(false);
    ui.tap(footer);
    EXPECT_EQ(moreTaps, 2);
}

TEST(GalleryPullToRefresh, Picture)
{
    // A local subclass with an empty TestBody makes the abstract fixture constructible, so its
    // setup can be reused outside TEST_F with SetUp called by hand.
    struct List : NoticeListFixture {
        void TestBody() override {}
    } list;
    list.SetUp();
    // Six more rows make nine of 64 points, taller than the 504-point table.
    for (int i = 4; i <= 9; ++i)
        list.rows.append(QStringLiteral("第%1条：夜间线路N2恢复运营").arg(i));
    list.table->reloadData();
    // A fixed last-updated time keeps the label text, and so the screenshot, the same on every
    // run.
    list.refresh->setLastUpdatedDate(QDateTime(QDate(2026, 12, 12), QTime(8, 41)));
    UIDriver ui(&list.window);
    // The screenshot is taken mid-pull with the finger still down; the pull is then released and
    // any refresh it started is ended.
    const QPointF at = list.pull(ui, 150);
    ui.saveScreenshot(QStringLiteral("pull_to_refresh"));
    ui.touchUp(at);
    list.refresh->endRefreshing();
}

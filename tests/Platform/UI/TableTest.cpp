/*
 * Tests a table view through three small screens, each acting as the table's own data source and
 * delegate. StationListScreen supplies lettered sections of reusable cells, marks one chosen row
 * with a check mark and removes rows from its model before telling the table. TableFixture puts it
 * in a navigation controller inside a window, and each test drives it with UIDriver taps, swipes,
 * wheel turns and raw touches. The tests then compare the table's layout, offsets and delete state
 * with the screen's own fields. SettingsScreen covers the grouped style, and KeptHeaderScreen
 * covers header views across a reload.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A small screen: stations grouped by initial, one of them chosen (check mark), rows deletable.
class StationListScreen : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    // The model: each pair is a header letter and its station names, giving 3, 4 and 8 rows (15 in
    // all). Headers and index titles come from the letters, and commitEditingStyle removes names
    // from here, so the tests' row counts follow this list.
    QList<QPair<QString, QStringList>> sections = {
        {QStringLiteral("B"), {QStringLiteral("北门站"), QStringLiteral("滨江路口"), QStringLiteral("博物馆")}},
        {QStringLiteral("C"),
         {QStringLiteral("城东客运站"), QStringLiteral("财政局"), QStringLiteral("长途汽车站"),
          QStringLiteral("崇文路")}},
        {QStringLiteral("D"),
         {QStringLiteral("东湖公园"), QStringLiteral("大学城北"), QStringLiteral("东站"), QStringLiteral("渡口"),
          QStringLiteral("电力大厦"), QStringLiteral("大桥南"), QStringLiteral("第一中学"),
          QStringLiteral("东门菜场")}},
    };
    // Empty until the first selection. cellForRowAtIndexPath compares every path with it, so a
    // cell made or recycled later still gets the right check mark.
    std::optional<IndexPath> chosen;
    TableView* table = nullptr;
    // Raised only inside the cell factory, so it counts cells created, not cells handed back by
    // dequeue.
    int cellsMade = 0;
    // Names appended in the order rows were selected; tests check it stays unchanged after swipes,
    // drags and taps that only dismiss a delete button.
    QStringList selections;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("选择站点"));
        view()->setBackgroundColor(Color::whiteColor());
        table = new TableView(view()->bounds());
        // Flexible width and height keep the table filling the screen's view when that view
        // changes size.
        table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // The counter in this factory is what lets the first test tell fresh cells from reused
        // ones.
        table->registerCellFactory(QStringLiteral("station"), [this]() {
            ++cellsMade;
            return new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("station"));
        });
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

private:
    int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView*, int section) override
    {
        return static_cast<int>(sections[section].second.size());
    }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& path) override
    {
        // The dequeued cell may have shown another row, so text, detail and accessory are all set
        // anew. Leaving the accessory alone could carry an old check mark onto this row.
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("station"));
        cell->textLabel()->setText(sections[path.section].second[path.row]);
        // The detail is derived from the row only, e.g. row 0 gives "途经 3 条线路" and row 7 gives "途经
        // 10 条线路".
        cell->detailTextLabel()->setText(QStringLiteral("途经 %1 条线路").arg(path.row + 3));
        cell->setAccessoryType(chosen == path ? TableViewCellAccessoryType::Checkmark
                                              : TableViewCellAccessoryType::None);
        return cell;
    }
    QString titleForHeaderInSection(TableView*, int section) override { return sections[section].first; }
    QStringList sectionIndexTitlesForTableView(TableView*) override
    {
        QStringList titles;
        for (const auto& s : sections)
            titles.append(s.first);
        return titles;
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
    // The model loses the row before deleteRowsAtIndexPaths runs, so any row count the table asks
    // for afterwards already matches, e.g. section 1 goes from 4 to 3.
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle, const IndexPath& path) override
    {
        sections[path.section].second.removeAt(path.row);
        tableView->deleteRowsAtIndexPaths({path}, TableViewRowAnimation::Automatic);
    }
    // A fixed 54 is what the first test's rectangle arithmetic assumes.
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 54; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& path) override
    {
        // Deselecting at once leaves no selected row, which the second test checks; only the check
        // mark shows the choice.
        tableView->deselectRowAtIndexPath(path, true);
        selections.append(sections[path.section].second[path.row]);
        // The old row's cell may be off screen, where cellForRowAtIndexPath can give null. Only a
        // live cell is cleared; a later cell for that row gets no mark, because chosen has moved.
        if (chosen)
            if (TableViewCell* old = tableView->cellForRowAtIndexPath(*chosen))
                old->setAccessoryType(TableViewCellAccessoryType::None);
        chosen = path;
        tableView->cellForRowAtIndexPath(path)->setAccessoryType(TableViewCellAccessoryType::Checkmark);
    }
};

// Each test gets a fresh window and screen; SetUp makes the navigation controller the window's
// root with the screen inside it.
struct TableFixture : ::testing::Test {
    Window window;
    StationListScreen* screen = new StationListScreen();
    NavigationController* nav = nullptr;

    void SetUp() override
    {
        nav = NavigationController::initWithRootViewController(screen);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
    }
};

}  // namespace

TEST_F(TableFixture, sectionsHeadersAndReusedCells)
{
    UIDriver ui(&window);
    TableView* table = screen->table;
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(2), 8);
    // Only the rows in sight have cells.
    const int firstMade = screen->cellsMade;
    EXPECT_LT(firstMade, 15);
    // Section 1 row 0 starts below header B (22), B's three rows (3 × 54 = 162) and header C (22):
    // 22 + 162 + 22 = 206, full 320 width.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), QRectF(0, 22 + 3 * 54 + 22, 320, 54));
    ASSERT_NE(ui.findByText(QStringLiteral("B")), nullptr);

    // Scrolling to the end reuses cells instead of making new ones for every row.
    ui.wheel(table, QPointF(0, -2000));
    EXPECT_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
    EXPECT_NE(table->cellForRowAtIndexPath({2, 7}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // Scrolling through all 15 rows may create at most two more cells than the first screenful
    // did.
    EXPECT_LE(screen->cellsMade, firstMade + 2);
    // The header of the section at the top stays pinned below the bar; the next one is in place.
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    // 64 is the window y where the table's visible area begins under the bar, so the pinned header
    // sits exactly there.
    EXPECT_DOUBLE_EQ(UIDriver::frameInWindow(table->headerViewForSection(1)).y(), 64);
    // The next header is unpinned: its section's top in content, moved by the scroll offset, plus
    // the same 64.
    EXPECT_DOUBLE_EQ(UIDriver::frameInWindow(table->headerViewForSection(2)).y(),
                     64 + table->rectForSection(2).top() - table->contentOffset().y());
}

TEST_F(TableFixture, tappingARowChecksItAndTheIndexBarJumps)
{
    UIDriver ui(&window);
    TableView* table = screen->table;
    // "财政局" is section 1 row 1, which the index path check below relies on.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("财政局"))));
    EXPECT_EQ(screen->selections, QStringList{QStringLiteral("财政局")});
    ASSERT_TRUE(screen->chosen.has_value());
    EXPECT_EQ(*screen->chosen, (IndexPath{1, 1}));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->accessoryType(), TableViewCellAccessoryType::Checkmark);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());  // deselected by the screen

    // Choosing another row must clear the first row's mark and mark only the new one.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("北门站"))));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->accessoryType(), TableViewCellAccessoryType::None);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->accessoryType(), TableViewCellAccessoryType::Checkmark);

    // "D" on the index bar scrolls its section to the top.
    View* bar = table->sectionIndexBar();
    ASSERT_NE(bar, nullptr);
    const QRectF barFrame = UIDriver::frameInWindow(bar);
    const double lineHeight = 16;
    // With the titles B, C and D stacked in lines of 16, the bar's centre falls on C and one line
    // lower is D.
    const QPointF d(barFrame.center().x(), barFrame.center().y() + lineHeight);
    ASSERT_TRUE(ui.tapAt(d));
    // The last section may be too short to reach the top, so the expected offset is capped at the
    // maximum.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(),
                     std::min(table->rectForSection(2).top(), table->maximumContentOffset().y()));
    ui.saveScreenshot(QStringLiteral("table_index_jump"));
}

TEST_F(TableFixture, swipeLeftShowsDeleteAndItsTapRemovesTheRow)
{
    UIDriver ui(&window);
    TableView* table = screen->table;
    // This tap first gives the screen a chosen row and a selection entry, so the later checks run
    // with one already present.
    ui.tap(ui.findByText(QStringLiteral("滨江路口")));
    View* row = ui.findByText(QStringLiteral("城东客运站"));
    // "城东客运站" is section 1 row 0; a 120-point leftward swipe should reveal its delete button.
    ASSERT_TRUE(ui.swipe(row, QPointF(-120, 0)));
    ASSERT_TRUE(table->indexPathShowingDeleteButton().has_value());
    EXPECT_EQ(*table->indexPathShowingDeleteButton(), (IndexPath{1, 0}));
    EXPECT_EQ(table->contentOffset().y(), 0);  // a sideways swipe does not scroll
    ui.saveScreenshot(QStringLiteral("table_sections_checkmark_swipe_delete"));

    // A tap elsewhere only puts the button away; the row stays and nothing is selected.
    const int selectionsBefore = static_cast<int>(screen->selections.size());
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("博物馆"))));
    EXPECT_FALSE(table->indexPathShowingDeleteButton().has_value());
    EXPECT_EQ(screen->selections.size(), selectionsBefore);

    ASSERT_TRUE(ui.swipe(ui.findByText(QStringLiteral("城东客运站")), QPointF(-120, 0)));
    View* button = ui.findByText(QStringLiteral("删除"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ui.tap(button));
    // Deleting section 1's first row leaves 3 of its 4 rows.
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    EXPECT_EQ(ui.findByText(QStringLiteral("城东客运站")), nullptr);
    EXPECT_FALSE(table->indexPathShowingDeleteButton().has_value());
}

TEST_F(TableFixture, editModeDeletesThroughTheRedControl)
{
    UIDriver ui(&window);
    TableView* table = screen->table;
    // Edit mode puts a red delete control at the left of each row instead of needing a swipe.
    table->setEditing(true);
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->isEditing());
    // The red control sits at the left of the row.
    const QRectF rowFrame = UIDriver::frameInWindow(cell);
    // 19 points in from the row's left edge, at its vertical centre, lands on the red control.
    ASSERT_TRUE(ui.tapAt(QPointF(rowFrame.x() + 19, rowFrame.center().y())));
    ASSERT_TRUE(table->indexPathShowingDeleteButton().has_value());
    ui.saveScreenshot(QStringLiteral("table_edit_mode"));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("删除"))));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // Row 1 ("滨江路口") is gone from the screen's own model, not only from the table.
    EXPECT_EQ(screen->sections[0].second, (QStringList{QStringLiteral("北门站"), QStringLiteral("博物馆")}));
}

TEST_F(TableFixture, dragScrollsAndCancelsTheRowUnderTheFinger)
{
    UIDriver ui(&window);
    TableView* table = screen->table;
    // An upward drag of 150 points that starts on a row.
    ASSERT_TRUE(ui.swipe(ui.findByText(QStringLiteral("长途汽车站")), QPointF(0, -150)));
    // The pump lets any scroll motion after the swipe finish before the offset is read.
    ui.pump(50);
    EXPECT_GT(table->contentOffset().y(), 100);
    // The row under the finger must not be selected by a drag.
    EXPECT_TRUE(screen->selections.isEmpty());
}

namespace {

// A settings list: grouped sections with titles, a footer note, value cells and a switch.
class SettingsScreen : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    TableView* table = nullptr;
    // Text labels of selected rows, in tap order.
    QStringList opened;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("设置"));
        // Grouped style; the test checks its background colour and 44-point header height.
        table = new TableView(view()->bounds(), TableViewStyle::Grouped);
        table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

private:
    int numberOfSectionsInTableView(TableView*) override { return 3; }
    // Section 0 holds three settings; sections 1 and 2 hold one row each.
    int numberOfRowsInSection(TableView*, int section) override { return section == 0 ? 3 : 1; }
    QString titleForHeaderInSection(TableView*, int section) override
    {
        return section == 0 ? QStringLiteral("实时公交") : QString();
    }
    QString titleForFooterInSection(TableView*, int section) override
    {
        return section == 1 ? QStringLiteral("离线地图只在 Wi-Fi 下下载。") : QString();
    }
    // No reuse here: every call builds a new Value1 cell, chosen by section and row.
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& path) override
    {
        auto* cell = new TableViewCell(TableViewCellStyle::Value1);
        if (path.section == 0 && path.row == 0) {
            cell->textLabel()->setText(QStringLiteral("刷新频率"));
            cell->detailTextLabel()->setText(QStringLiteral("15秒"));
            cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        } else if (path.section == 0 && path.row == 1) {
            cell->textLabel()->setText(QStringLiteral("到站提醒"));
            auto* sw = new Switch();
            sw->setOn(true);
            cell->setAccessoryView(sw);
            // The switch row shows no highlight when touched.
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        } else if (path.section == 0) {
            cell->textLabel()->setText(QStringLiteral("提前提醒站数"));
            cell->detailTextLabel()->setText(QStringLiteral("2站"));
            cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        } else if (path.section == 1) {
            cell->textLabel()->setText(QStringLiteral("离线地图"));
            cell->imageView()->setImage(Image::named(QStringLiteral("icon_back_blue")));
            cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        } else {
            cell->textLabel()->setText(QStringLiteral("关于嵘洲公交"));
            cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        }
        return cell;
    }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& path) override
    {
        tableView->deselectRowAtIndexPath(path, true);
        // The name is read from the live cell, so a tap on the detail "15秒" records its row's
        // title "刷新频率".
        opened.append(tableView->cellForRowAtIndexPath(path)->textLabel()->text());
    }
};

}  // namespace

TEST(GroupedTable, settingsListLooksGroupedAndSelects)
{
    Window window;
    auto* screen = new SettingsScreen();
    auto* nav = NavigationController::initWithRootViewController(screen);
    nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
    window.setRootViewController(nav);
    UIDriver ui(&window);
    TableView* table = screen->table;
    EXPECT_EQ(table->backgroundColor(), Color::rgb(239, 239, 244));
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 44);
    EXPECT_NE(ui.findByText(QStringLiteral("实时公交")), nullptr);
    EXPECT_NE(ui.findByText(QStringLiteral("离线地图只在 Wi-Fi 下下载。")), nullptr);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("关于嵘洲公交"))));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("15秒"))));
    // Order follows the taps: the third section's row first, then the first row.
    EXPECT_EQ(screen->opened, (QStringList{"关于嵘洲公交", "刷新频率"}));
    ui.saveScreenshot(QStringLiteral("table_grouped"));
}

namespace {

// A list whose first header the screen keeps and hands back on every reload (with a button in
// it), while the second is made anew each time.
class KeptHeaderScreen : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    TableView* table = nullptr;
    // Weak pointer: it becomes null if the table destroys the header, and then
    // viewForHeaderInSection builds a new one.
    QPointer<View> kept;
    QPointer<Button> button;
    // Points to the latest section 1 header, so the test can see that an earlier one was destroyed
    // by the reload.
    QPointer<View> lastFresh;
    int taps = 0;

protected:
    void viewDidLoad() override
    {
        table = new TableView(view()->bounds());
        table->registerCellFactory(QStringLiteral("row"), [] {
            return new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
        });
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

private:
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView*, int) override { return 3; }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& path) override
    {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        cell->textLabel()->setText(QString::number(path.row));
        return cell;
    }
    View* viewForHeaderInSection(TableView* tableView, int section) override
    {
        // Section 1 gets a new 30-point header on every call.
        if (section == 1)
            return lastFresh = new View(QRectF(0, 0, tableView->width(), 30));
        // Section 0's header and its button are built only once, while kept still exists, and the
        // same view is returned on every reload.
        if (!kept) {
            kept = new View(QRectF(0, 0, tableView->width(), 50));
            button = new Button(QRectF(10, 5, 100, 40));
            button->setTitle(QStringLiteral("从这"));
            // Each touch-up inside the button adds one to taps; the action is tied to this screen.
            button->addAction(ControlEventTouchUpInside, [this](Control*) { ++taps; }, this);
            kept->addSubview(button);
        }
        return kept;
    }
};

}  // namespace

// A header handed back on a reload stays the same view, so a finger on its button when the
// list reloads still taps it; a header not handed back goes.
TEST(TableHeaders, AKeptHeaderLivesThroughAReloadAndATouchOnItGoesOn)
{
    Window window;
    auto* screen = new KeptHeaderScreen();
    window.setRootViewController(NavigationController::initWithRootViewController(screen));
    UIDriver ui(&window);
    TableView* table = screen->table;
    ASSERT_NE(screen->button, nullptr);
    View* const kept = screen->kept;
    // A weak pointer to the first section 1 header, which the reload should destroy.
    const QPointer<View> fresh = screen->lastFresh;

    const QPointF finger = UIDriver::frameInWindow(screen->button).center();
    // The finger goes down on the button before the reload and lifts after it, so the tap only
    // counts if the button survives.
    ui.touchDown(finger);
    table->reloadData();
    ui.pump();
    ui.touchUp(finger);
    EXPECT_EQ(screen->taps, 1);
    EXPECT_EQ(screen->kept, kept);
    EXPECT_EQ(table->headerViewForSection(0), kept);
    // The kept header is still in the table, not only held by the screen.
    EXPECT_EQ(kept->superview(), table);
    EXPECT_TRUE(fresh.isNull());
    // Section 1 shows the header made by the reload.
    EXPECT_EQ(table->headerViewForSection(1), screen->lastFresh);
}

// A reload while the finger pulls the list past its top (as a refresh answering mid-pull) leaves
// the list where the finger holds it; it settles back when the finger lifts.
TEST_F(TableFixture, aReloadDuringAPullLeavesTheListUnderTheFinger)
{
    UIDriver ui(&window);
    TableView* table = screen->table;
    const QPointF start = UIDriver::frameInWindow(table->cellForRowAtIndexPath({0, 1})).center();
    ui.touchDown(start);
    // Ten moves of 8 points pull the list 80 points down from a row near the top, past its minimum
    // offset.
    for (int i = 1; i <= 10; ++i)
        ui.touchMove(start + QPointF(0, 8 * i));
    const double pulled = table->contentOffset().y();
    ASSERT_LT(pulled, table->minimumContentOffset().y());
    table->reloadData();
    // The reload must not snap the offset back while the finger still holds it.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), pulled);
    ui.touchMove(start + QPointF(0, 90));
    // Moving the finger further down pulls the list further.
    EXPECT_LT(table->contentOffset().y(), pulled);
    ui.touchUp(start + QPointF(0, 90));
    // After the finger lifts, the list returns to its minimum offset.
    EXPECT_TRUE(ui.pumpUntil([&] { return table->contentOffset().y() == table->minimumContentOffset().y(); }));
}

/*
 * Drives the bus line search screen through the simulated UI and reads the saved line history
 * straight from the user-data database. The fixture seeds history rows, then pushes a fresh
 * LineSearchInputViewController onto the navigation stack. With no text, or only blanks, the table
 * shows the saved history under a header. Typed text switches it to lines whose names contain that
 * text. Choosing a line replaces the search with a StaSelectViewController and moves that line's
 * history row to the top. History rows are found by their text with two spaces before the
 * terminus, and match rows with one.
 */
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "tests/Bus/BusFixture.h"

namespace {

class LineSearchTest : public BusFixture {
protected:
    // Pushes without animation and pumps the UI loop so that the screen has opened and filled its
    // table before the caller asserts on it.
    LineSearchInputViewController* open()
    {
        auto* search = new LineSearchInputViewController();
        nav->pushViewController(search, false);
        ui->pump(20);
        return search;
    }

    QString terminusOf(int index) const
    {
        const citysim::City& c = sim->city();
        // The terminus is the name of the stop group that holds the direction's last stop. For
        // example, if the stops end at stop 7 and stop 7 belongs to group 3, the result is
        // groups[3].name.
        return c.groups[c.stops[line(index).stops.last()].group].name;
    }

    void remember(int index)
    {
        // Each history row is keyed by the static id written as a decimal string, with the
        // terminus stored as the row's destination.
        ASSERT_TRUE(FMDBUserData().saveLineHistoryWithLineName(line(index).name, QString::number(line(index).staticId),
                                                               terminusOf(index)));
    }

    QStringList historyIds() const
    {
        QStringList ids;
        // The rows keep the order selectLinesHistory gives, and the tests read the first one as
        // the most recently saved.
        for (const LineHistory& row : FMDBUserData().selectLinesHistory())
            ids << row.lineId;
        return ids;
    }
};

TEST_F(LineSearchTest, HistoryWithoutTextMatchesWhileTyping)
{
    remember(0);
    remember(2);
    remember(4);
    LineSearchInputViewController* search = open();
    TableView* table = search->tableView();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(search->searchBar()->isFirstResponder());
    ASSERT_EQ(table->numberOfSections(), 1);
    // All three saved lines are listed, since nothing has been typed.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_NE(ui->findByText(QStringLiteral("历史记录")), nullptr);
    EXPECT_NE(ui->findByText(QStringLiteral("%1  开往%2").arg(line(4).name, terminusOf(4))), nullptr);

    // The first character of a line's name: only matches, without a header.
    const QString typed = line(0).name.left(1);
    // The expected count is taken from the simulated city: every line direction whose name
    // contains the typed character. For lines named "1路", "11路" and "2路", typing "1" expects 2
    // rows.
    ui->typeText(typed);
    ASSERT_EQ(table->numberOfSections(), 1);
    int expected = 0;
    for (const citysim::LineDirection& l : sim->city().lines)
        expected += l.name.contains(typed) ? 1 : 0;
    EXPECT_EQ(table->numberOfRowsInSection(0), expected);
    EXPECT_EQ(ui->findByText(QStringLiteral("历史记录")), nullptr);
    EXPECT_NE(ui->findByText(QStringLiteral("%1 开往%2").arg(line(0).name, terminusOf(0))), nullptr);

    // Blanks only count as no text: the history comes back.
    ui->pressBackspace();
    // The backspace removes the typed character, and three blanks trim to empty text, so the three
    // history rows come back.
    ui->typeText(QStringLiteral("   "));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_NE(ui->findByText(QStringLiteral("历史记录")), nullptr);
}

TEST_F(LineSearchTest, ChoosingALinePutsTheLineScreenInTheSearchsPlace)
{
    remember(1);
    remember(3);
    LineSearchInputViewController* search = open();
    ASSERT_EQ(historyIds().first(), QString::number(line(3).staticId));
    // The older history row: it moves to the top instead of being added again.
    ui->tap(ui->findByText(QStringLiteral("%1  开往%2").arg(line(1).name, terminusOf(1))));
    // The wait ends only when the stack is [root, line screen], which shows the search was
    // replaced rather than left beneath the new screen.
    ASSERT_TRUE(
        ui->pumpUntil([&] { return nav->viewControllers().size() == 2 && nav->topViewController() != search; }));
    auto* screen = dynamic_cast<StaSelectViewController*>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(nav->viewControllers().first(), root);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    const QList<LineHistory> rows = FMDBUserData().selectLinesHistory();
    // There are still two rows, so tapping a history line did not add a duplicate.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().lineName, line(1).name);
}

// The line screen files the history row under the server's number of the line once it has
// answered; picking the same line from the matches again still keeps one row, moved to the top.
TEST_F(LineSearchTest, PickingALineAgainAfterItsScreenAnsweredKeepsOneRow)
{
    const int picked = 2;
    // The two ids must differ, or the refiling under the server's number could not be told apart
    // from the original row.
    ASSERT_NE(line(picked).realtimeId, line(picked).staticId);
    remember(5);
    const QString match = QStringLiteral("%1 开往%2").arg(line(picked).name, terminusOf(picked));
    auto pickFromSearch = [&] {
        open();
        ui->typeText(line(picked).name);
        ASSERT_TRUE(ui->tap(ui->findByText(match)));
        ASSERT_TRUE(ui->pumpUntil([&] { return dynamic_cast<StaSelectViewController*>(nav->topViewController()); }));
        auto* screen = static_cast<StaSelectViewController*>(nav->topViewController());
        // The screen's station data gets a type only once the server has answered, and the row is
        // refiled only after that. The wait allows 5000 for it.
        ASSERT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
        BarButtonItem* back = screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(ui->tap(back->customView()));
        ASSERT_TRUE(ui->pumpUntil([&] { return nav->topViewController() == root; }));
    };
    pickFromSearch();
    ASSERT_EQ(historyIds(), (QStringList{QString::number(line(picked).realtimeId), QString::number(line(5).staticId)}));
    remember(6);
    pickFromSearch();
    const QList<LineHistory> rows = FMDBUserData().selectLinesHistory();
    // The second pick matched the row refiled under the realtime id, giving picked, 6 and 5 rather
    // than a fourth row.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.first().lineName, line(picked).name);
    EXPECT_EQ(rows[1].lineName, line(6).name);

    // The search lists it once, first.
    LineSearchInputViewController* search = open();
    ASSERT_EQ(search->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(ui->findAllByText(QStringLiteral("%1  开往%2").arg(line(picked).name, terminusOf(picked))).size(), 1);
}

TEST_F(LineSearchTest, OnlyHistoryRowsAreDeletedAndTheLastTakesItsSection)
{
    remember(5);
    LineSearchInputViewController* search = open();
    TableView* table = search->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(table->dataSource()->canEditRowAtIndexPath(table, IndexPath{0, 0}));
    // Deleting the only history row leaves one empty section, and the header goes with the row.
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath{0, 0});
    EXPECT_TRUE(historyIds().isEmpty());
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(ui->findByText(QStringLiteral("历史记录")), nullptr);

    ui->typeText(line(5).name);
    ASSERT_GT(table->numberOfRowsInSection(0), 0);
    // Match rows cannot be edited, so a delete committed on one leaves the matches in place.
    EXPECT_FALSE(table->dataSource()->canEditRowAtIndexPath(table, IndexPath{0, 0}));
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath{0, 0});
    EXPECT_GT(table->numberOfRowsInSection(0), 0);
}

TEST_F(LineSearchTest, SearchKeyOpensTheLineByNameAndEmptyTextSaysSo)
{
    LineSearchInputViewController* search = open();
    search->searchBar()->setText(QStringLiteral("  "));
    // Text that is only blanks counts as empty, so a toast asks for a keyword and the search
    // screen stays on top.
    search->searchBarSearchButtonClicked(search->searchBar());
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("请输入关键字"));
    EXPECT_EQ(nav->topViewController(), search);

    search->searchBar()->setText(line(2).name);
    search->searchBarSearchButtonClicked(search->searchBar());
    // A typed name is sent as the query of search/line.json, and the line screen takes the
    // search's place on the stack.
    ASSERT_TRUE(waitForRequests("search/line.json", 1));
    EXPECT_EQ(requests("search/line.json").first().param(QStringLiteral("query")), line(2).name);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    EXPECT_TRUE(historyIds().isEmpty());  // a typed name is not kept
}

TEST_F(LineSearchTest, SavingARowWithoutTerminusKeepsTheWholeName)
{
    InputDisplayItem item;
    item.itemName = QStringLiteral("夜 1 路");
    item.itemId = QStringLiteral("901");
    // The name has no terminus, so the whole name is kept with its blanks removed: "夜 1 路" is
    // saved as "夜1路", and the destination stays null.
    LineSearchInputViewController::saveLine(item);
    const QList<LineHistory> rows = FMDBUserData().selectLinesHistory();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().lineName, QStringLiteral("夜1路"));
    EXPECT_EQ(rows.first().toStationName, QString());
}

TEST_F(LineSearchTest, EachSearchScreenKeepsItsOwnLists)
{
    remember(0);
    LineSearchInputViewController* first = open();
    ui->typeText(line(3).name);
    const int matches = first->tableView()->numberOfRowsInSection(0);
    auto* second = new LineSearchInputViewController();
    // A second search screen loads its own history rows, while the first one's matches stay as
    // they were after the pop.
    nav->pushViewController(second, false);
    ui->pump(20);
    EXPECT_EQ(second->tableView()->numberOfRowsInSection(0), 1);  // its own history
    EXPECT_NE(ui->findByText(QStringLiteral("历史记录")), nullptr);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(first->tableView()->numberOfRowsInSection(0), matches);
}

}  // namespace

TEST_F(LineSearchTest, TheKeyboardOnScreenTypesDigitsLettersDeletesAndSearches)
{
    LineSearchInputViewController* search = open();
    CustomSearchBar* bar = search->searchBar();
    ASSERT_TRUE(Keyboard::instance()->isVisible());
    // The on-screen keyboard opens with the search and titles its return key as the test expects.
    EXPECT_EQ(Keyboard::returnKeyTitle(Keyboard::instance()->returnKeyType()), QStringLiteral("完成"));

    // Lines are searched by number: its keys type it, and the keyboard stays up while they do.
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("1")));
    EXPECT_EQ(bar->text(), QStringLiteral("1"));
    EXPECT_TRUE(Keyboard::instance()->isVisible());
    EXPECT_TRUE(bar->isFirstResponder());
    int expected = 0;
    for (const citysim::LineDirection& l : sim->city().lines)
        expected += l.name.contains(QStringLiteral("1")) ? 1 : 0;
    ASSERT_GT(expected, 0);
    EXPECT_EQ(search->tableView()->numberOfRowsInSection(0), expected);
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("k")));
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("0")));
    // The keys append in order, giving "1k0"; the two deletes that follow bring it back to "1".
    EXPECT_EQ(bar->text(), QStringLiteral("1k0"));
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("delete")));
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("delete")));

    // The desktop keyboard goes on typing into the same field.
    ui->typeText(QStringLiteral("2"));
    // The desktop keyboard appends to the same text, giving "12", and the delete then leaves "1"
    // for the search.
    EXPECT_EQ(bar->text(), QStringLiteral("12"));
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("delete")));

    // The return key is the search key: the line screen for the typed name takes the search's place.
    ASSERT_TRUE(ui->tapKeyboardKey(QStringLiteral("return")));
    auto* lineScreen = dynamic_cast<StaSelectViewController*>(nav->topViewController());
    ASSERT_NE(lineScreen, nullptr);
    // It asked for "1" (by the time it is checked, the server's answer may have named the line).
    EXPECT_TRUE(lineScreen->keyword().startsWith(QStringLiteral("1"))) << lineScreen->keyword().toStdString();
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

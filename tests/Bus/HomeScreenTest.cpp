/*
 * Drives the transfer-search home screen through BusFixture's navigation controller and checks its
 * bar layout, where its buttons lead, how confirm and swap treat missing end points, what it
 * exposes to QAccessible, a start at the rider's own position without a fix, the journey history
 * and the favourite-lines list. Each home screen comes from openHome, which makes it the only
 * controller on the stack and pumps the event loop so layout and loading finish before any
 * assertion. Results are read back through the fixture's ui helper, the current Toast text and the
 * controller on top of the stack. History and favourites are written with FMDBUserData before the
 * screen that lists them opens.
 */
#include <QFontMetricsF>

#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/OperateView.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"
#include "tests/support/ReaderTable.h"

namespace {

// Builds a bus-station end point that has a name but no position, which is all the home screen's
// swap, confirm and history rows compare.
TransferPoi station(const QString& name)
{
    TransferPoi poi;
    poi.setType(TransferPoi::BusStation);
    poi.name = name;
    return poi;
}

class HomeScreenTest : public BusFixture {
protected:
    // Replacing the whole stack makes home the root, so it has no back button and
    // popToViewController(home) always has a target. Passing a screen built by
    // initWithTransPoiOfStart tests one opened with a preset start.
    TransferSearchViewController* openHome(TransferSearchViewController* home = new TransferSearchViewController())
    {
        nav->setViewControllers({home}, false);
        ui->pump(20);
        return home;
    }
    // Returns an empty string when no toast is showing, so a missing toast fails the comparison
    // instead of dereferencing null.
    QString toast() const { return Toast::current() ? Toast::current()->text() : QString(); }
    template <class Screen>
    bool onTop() const
    {
        // Because qobject_cast is used, Screen must be a QObject type with Q_OBJECT, and any other
        // kind of top controller gives false.
        return qobject_cast<Screen*>(nav->topViewController()) != nullptr;
    }
};

TEST_F(HomeScreenTest, NoBackButtonAndTheBarOpensTheLineSearch)
{
    TransferSearchViewController* home = openHome();
    EXPECT_EQ(home->title(), QStringLiteral("嵘洲公交"));
    // Each bar button is its title's width and 30 more, centred in its half.
    for (Button* button : {home->operateView()->lineButton, home->operateView()->siteButton}) {
        // This is the advance width of the title in the 14-point system font. For example, a title
        // 56 wide must give a button 86 wide.
        const double title = QFontMetricsF(Font::systemFontOfSize(14).toQFont())
                                 .horizontalAdvance(button->titleForState(ControlStateNormal));
        EXPECT_DOUBLE_EQ(button->frame().width(), title + 30);
        // The centre is compared with half of the superview's width, so each button sits centred
        // in its own container rather than in the whole bar.
        EXPECT_DOUBLE_EQ(button->frame().center().x(), button->superview()->width() / 2);
    }
    EXPECT_EQ(home->navigationItem()->leftBarButtonItem(), nullptr);
    // Emitting the signal directly tests only the operate view's wiring, apart from hit testing.
    emit home->operateView()->rightSignal();
    EXPECT_NE(dynamic_cast<MapStationSearchViewController*>(nav->topViewController()), nullptr);
    // After the pop the event loop is pumped so the home screen is back on screen before
    // findByText looks for the label.
    nav->popViewControllerAnimated(false);
    ui->pump(20);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("线路查询"))));
    EXPECT_NE(dynamic_cast<LineSearchInputViewController*>(nav->topViewController()), nullptr);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("收藏"))));
    EXPECT_NE(dynamic_cast<LineCollViewController*>(nav->topViewController()), nullptr);
}

TEST_F(HomeScreenTest, ConfirmNamesTheMissingEndAndSwapKeepsThePlaceholders)
{
    TransferSearchViewController* home = openHome();
    EXPECT_EQ(home->labelStart()->text(), QStringLiteral("输入起点"));
    EXPECT_EQ(home->labelStart()->textColor(), Color::fromHex(QStringLiteral("#999999")));
    // With both ends empty, swapping leaves the placeholder text and its grey colour unchanged.
    home->swapPoints();  // nothing to swap
    EXPECT_EQ(home->labelStart()->text(), QStringLiteral("输入起点"));
    // Confirm checks the start first, so an empty form reports the missing start.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    EXPECT_EQ(toast(), QStringLiteral("起点不能为空"));

    home->poiStart = station(QStringLiteral("东站"));
    // With only a start set, a swap moves it to the end. The start becomes empty again and shows
    // its placeholder, and the end label turns black.
    home->swapPoints();
    EXPECT_FALSE(home->poiStart.has_value());
    EXPECT_EQ(home->labelEnd()->text(), QStringLiteral("东站"));
    EXPECT_EQ(home->labelEnd()->textColor(), Color::blackColor());
    EXPECT_EQ(home->labelStart()->text(), QStringLiteral("输入起点"));
    // The start is still empty after the swap, so confirm again names the start even though an end
    // is now set.
    home->confirm();
    EXPECT_EQ(toast(), QStringLiteral("起点不能为空"));

    // openHome replaces the first screen with one that has a preset start and no end, so confirm
    // now reports the missing end.
    TransferSearchViewController* second = openHome(
        TransferSearchViewController::initWithTransPoiOfStart(station(QStringLiteral("西站")), std::nullopt));
    EXPECT_EQ(second->labelStart()->text(), QStringLiteral("西站"));
    second->confirm();
    EXPECT_EQ(toast(), QStringLiteral("终点不能为空"));
}

// The home as a rider who cannot see it meets it, read and pressed through QAccessible alone:
// the 起 and 终 marks, the swap picture and the field of an end point say what they mean.
TEST_F(HomeScreenTest, EveryControlSpeaksAndPressesAsATap)
{
    // The saved journey gives the history list one row, shown as "东站->西站", which the row table
    // below presses.
    ASSERT_TRUE(FMDBUserData().saveTransferHistoryWithFromStation(station(QStringLiteral("东站")),
                                                                  station(QStringLiteral("西站"))));
    TransferSearchViewController* home = openHome(
        TransferSearchViewController::initWithTransPoiOfStart(station(QStringLiteral("北站")), std::nullopt));
    // Each row names a control by its accessible text and role. Where a lambda is given, the row
    // also checks what pressing it did: the swap must leave no start and 北站 as the end, and
    // clearing the history must leave zero rows.
    const QList<ReaderTable::Row> rows{
        {QStringLiteral("线路查询"), QAccessible::Button, [&] { return onTop<LineSearchInputViewController>(); }},
        {QStringLiteral("站点查询"), QAccessible::Button, [&] { return onTop<MapStationSearchViewController>(); }},
        {QStringLiteral("收藏"), QAccessible::Button, [&] { return onTop<LineCollViewController>(); }},
        {QStringLiteral("起点"), QAccessible::Graphic},
        {QStringLiteral("北站"), QAccessible::Button},
        {QStringLiteral("终点"), QAccessible::Graphic},
        // The end point's field says what it is for, though it shows no placeholder.
        {QStringLiteral("输入终点"), QAccessible::Button,
         [&] {
             // Pressing the end field must open the input screen, and that screen must expose an
             // editable field named "输入起点或终点".
             return onTop<TransferSearchInputViewController>()
                 && AccessibilityProbe(window.get()).find(QStringLiteral("输入起点或终点"), QAccessible::EditableText);
         }},
        {QStringLiteral("交换起点和终点"), QAccessible::Button,
         [&] { return !home->poiStart && home->poiEnd && home->poiEnd->name == QStringLiteral("北站"); }},
        {QStringLiteral("确定"), QAccessible::Button, [&] { return toast() == QStringLiteral("起点不能为空"); }},
        {QStringLiteral("东站->西站"), QAccessible::ListItem,
         [&] { return onTop<Sta2StaSearchResultViewController>(); }},
        {QStringLiteral("清空历史"), QAccessible::Button,
         [&] { return home->historyTable()->numberOfRowsInSection(0) == 0; }},
    };
    // The reset lambda returns to home after each press, so every row starts from the same screen.
    // home stays on the stack because openHome made it the root.
    ReaderTable::check(*ui, window.get(), rows, [&] {
        nav->popToViewController(home, false);
        ui->pump(20);
    });
}

TEST_F(HomeScreenTest, OwnPositionWithoutAFixSaysSo)
{
    TransferSearchViewController* home = openHome();
    TransferPoi mine;
    mine.setType(TransferPoi::MyPosition);
    home->poiStart = mine;
    // Choosing an end while the start is a MyPosition point with no location fix gives the toast
    // below.
    home->onSelectedPoi(station(QStringLiteral("西站")));
    EXPECT_EQ(toast(), QStringLiteral("未获取到位置信息，请打开定位或稍后再试"));
    // The start label keeps the colour #227dde, not the black that a chosen station's name gets.
    EXPECT_EQ(home->labelStart()->textColor(), Color::fromHex(QStringLiteral("#227dde")));
}

TEST_F(HomeScreenTest, HistoryListsJourneysAndClearsThemAllInEveryCity)
{
    // The current city code is saved so it can be restored before home opens. Otherwise the screen
    // would list the other city's row.
    const QString here = DataContext::currentCityCode();
    // Saving under another city gives a history row that the home screen must not list but that
    // the clear must still remove.
    DataContext::setCurrentCityCode(QStringLiteral("othercity"));
    FMDBUserData elsewhere;
    ASSERT_TRUE(
        elsewhere.saveTransferHistoryWithFromStation(station(QStringLiteral("北门")), station(QStringLiteral("南湖"))));
    DataContext::setCurrentCityCode(here);
    FMDBUserData db;
    ASSERT_TRUE(
        db.saveTransferHistoryWithFromStation(station(QStringLiteral("东站")), station(QStringLiteral("西站"))));
    TransferSearchViewController* home = openHome();
    // Only the current city's 东站->西站 row is listed, even though two rows are stored.
    ASSERT_EQ(home->historyTable()->numberOfRowsInSection(0), 1);
    EXPECT_NE(ui->findByText(QStringLiteral("东站->西站")), nullptr);
    // Clearing empties the table and both stores, and then the clear button itself is gone.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("清空历史"))));
    EXPECT_EQ(home->historyTable()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(db.selectTransferHistory().isEmpty());
    EXPECT_TRUE(elsewhere.selectTransferHistory().isEmpty());
    EXPECT_EQ(ui->findByText(QStringLiteral("清空历史")), nullptr);
}

TEST_F(HomeScreenTest, FavouriteLinesOpenAndDelete)
{
    const citysim::City& c = sim->city();
    FMDBUserData db;
    for (int i : {0, 2})
        ASSERT_TRUE(db.saveLineCollectionWithLineName(line(i).name, line(i).realtimeId,
                                                      c.groups[c.stops[line(i).stops.last()].group].name));
    auto* list = new LineCollViewController();
    nav->pushViewController(list, false);
    ui->pump(20);
    ASSERT_EQ(list->records().size(), 2);
    // The empty picture is not hidden even with records, because the grey table background covers
    // it. The last delete shows it again by making the table clear.
    EXPECT_FALSE(list->emptyImageView()->isHidden());
    EXPECT_EQ(list->tableView()->backgroundColor(), Color::rgb(241, 241, 241));
    EXPECT_NE(ui->findByText(LineCollViewController::rowText(list->records().first())), nullptr);

    TableView* table = list->tableView();
    // Calling the data source directly has the same effect as a swipe-to-delete commit, so the row
    // goes from both the list and the database.
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath{0, 0});
    EXPECT_EQ(list->records().size(), 1);
    EXPECT_EQ(db.getAllCollection().size(), 1);

    ASSERT_TRUE(ui->tap(ui->findByText(LineCollViewController::rowText(list->records().first()))));
    auto* screen = dynamic_cast<StaSelectViewController*>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    // The station screen loads its data asynchronously. The test waits up to 5000 for the
    // station's type to arrive before it reads the favourite flag.
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
    // The remaining line is still a saved favourite, so the station screen shows it as collected.
    EXPECT_TRUE(screen->collected());

    // The last one deleted: the empty list shows its picture through the clear table.
    nav->popViewControllerAnimated(false);
    // table still points at the list's table, because the pop removed only the station screen
    // above the list.
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath{0, 0});
    EXPECT_TRUE(db.getAllCollection().isEmpty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->backgroundColor(), Color::clearColor());
}

}  // namespace

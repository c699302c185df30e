/*
 * Drives the city chooser as the rider sees it: the launched app presents it over home, and taps,
 * typing and swipes go through a UIDriver against the simulated server. showChooser waits until
 * the opening AreaList request has been answered and the sections are built. firstCityWhere and
 * cellAt then turn a city into an on-screen row. The tests cover the located and hot rows, alerts
 * for cities under construction, switching cities with faulty server replies, search under the
 * veil, and the screenshot gallery.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Classes/App/CityChooseViewController.h"
#include "Classes/App/PortraitNavgationViewController.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Widget/CommCell.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "LaunchFixture.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// The app at home, and the visible chooser presented over it as the More menu presents it.
class CityChooserScreenTest : public LaunchFixture {
protected:
    // A QPointer, so tests can wait for the chooser to be destroyed after a city is chosen.
    QPointer<CityChooseViewController> chooser;
    std::unique_ptr<UIDriver> ui;

    bool showChooser(const QString& locatedCity)
    {
        launch();
        if (!reachesHome())
            return false;
        ui = std::make_unique<UIDriver>(delegate->window());
        delegate->setCurrentLocationCity(locatedCity);
        // The log is cleared before presenting, so the wait below counts only the AreaList request
        // the chooser itself makes.
        sim->log().clear();
        chooser = CityChooseViewController::initWithIsFirstRun(false);
        delegate->navigationVctrl()->presentViewController(
            PortraitNavgationViewController::initWithRootViewController(chooser), false);
        // The list is fetched again when the chooser opens.
        return TestSupport::waitUntil([&] { return requests("AreaList.ashx").size() == 1; })
            && TestSupport::waitUntil([&] { return chooser->sections().letterSections.size() > 10; }) && settle();
    }
    bool settle()
    {
        // Returns true so it can end the chain of waits in showChooser.
        ui->pump(50);
        return true;
    }
    TableViewCell* cellAt(int section, int row)
    {
        TableView* table = chooser->tableView();
        // The row is scrolled to the middle and the UI pumped first, so the table has laid it out
        // before its cell is asked for.
        table->scrollToRowAtIndexPath(IndexPath::indexPathForRow(row, section), TableViewScrollPosition::Middle, false);
        ui->pump();
        return table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, section));
    }
    // The section and row of the first city in the letter sections that `matches`.
    template <class Matches>
    IndexPath firstCityWhere(Matches matches) const
    {
        const auto& sections = chooser->sections().letterSections;
        for (int s = 0; s < sections.size(); ++s)
            for (int r = 0; r < sections[s].size(); ++r)
                if (matches(sections[s][r]))
                    return IndexPath::indexPathForRow(r, s + 2);
        // No match gives section -1, which the callers' section >= 2 checks reject.
        return IndexPath::indexPathForRow(-1, -1);
    }
    IndexPath firstCityOfStatus(int status) const
    {
        return firstCityWhere([status](const City& city) { return city.status == status; });
    }
};

}  // namespace

TEST_F(CityChooserScreenTest, listsTheLocatedHotAndLetteredCities)
{
    ASSERT_TRUE(showChooser(QStringLiteral("嵘洲市")));
    TableView* table = chooser->tableView();
    const auto& sections = chooser->sections();
    EXPECT_EQ(chooser->title(), QString());  // the title is the title view's
    EXPECT_TRUE(ui->findByText(QStringLiteral("城市选择")));
    EXPECT_EQ(table->numberOfSections(), sections.sectionCount());
    EXPECT_EQ(sections.indexTitles.mid(0, 3), (QStringList{"＃", "＊", "B"}));
    ASSERT_NE(table->sectionIndexBar(), nullptr);
    EXPECT_EQ(chooser->currentLocCityCode(), sim->city().code);

    auto* located = qobject_cast<CommCell*>(cellAt(0, 0));
    ASSERT_NE(located, nullptr);
    EXPECT_EQ(UIDriver::textOf(located->middleLabel()), QStringLiteral("嵘洲"));
    EXPECT_TRUE(located->bottomline()->isHidden());
    EXPECT_TRUE(ui->findByText(QStringLiteral("定位城市")));
    EXPECT_TRUE(ui->findByText(QStringLiteral("热门城市")));

    auto* hot = qobject_cast<HotCityTableCellTableViewCell*>(cellAt(1, 0));
    ASSERT_NE(hot, nullptr);
    ASSERT_EQ(hot->buttons().size(), 6);
    EXPECT_EQ(hot->buttons().first()->currentTitle(), QStringLiteral("嵘洲"));
    // A height of 120 is the two-row height for four or more hot cities; six buttons fill it.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 1)).height(), 120);

    const IndexPath building = firstCityOfStatus(1);
    ASSERT_GE(building.section, 2);
    auto* row = qobject_cast<CommCell*>(cellAt(building.section, building.row));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(UIDriver::textOf(row->baseCellMainLabel()).endsWith(QStringLiteral("(建设中)")));
    const IndexPath testing = firstCityOfStatus(2);
    row = qobject_cast<CommCell*>(cellAt(testing.section, testing.row));
    EXPECT_TRUE(UIDriver::textOf(row->baseCellMainLabel()).endsWith(QStringLiteral("(公测)")));
    // The last city of a letter has no line under it.
    const int lastSection = static_cast<int>(sections.letterSections.size()) + 1;
    const int lastRow = static_cast<int>(sections.letterSections.last().size()) - 1;
    row = qobject_cast<CommCell*>(cellAt(lastSection, lastRow));
    EXPECT_TRUE(row->bottomline()->isHidden());
}

TEST_F(CityChooserScreenTest, cityUnderConstructionOnlyGetsAnAlertOthersBecomeCurrent)
{
    ASSERT_TRUE(showChooser(QStringLiteral("嵘洲市")));
    sim->log().clear();
    const IndexPath building = firstCityOfStatus(1);
    ASSERT_TRUE(ui->tap(cellAt(building.section, building.row)));
    ui->pump();
    // A city under construction only raises this alert, and no SingleArea request is sent.
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), QStringLiteral("当前城市正在努力建设中"));
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    ui->pump(100);
    EXPECT_TRUE(requests("SingleArea.ashx").isEmpty());

    // The located row chooses the located city; the chooser goes once its record is stored.
    int chosen = 0;
    chooser->selectedCityCallback = [&] { ++chosen; };
    ASSERT_TRUE(ui->tap(cellAt(0, 0)));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen == 1; }));
    EXPECT_EQ(requests("SingleArea.ashx").size(), 1);
    // The located row asks for the located city's single-area record by its code.
    EXPECT_TRUE(requests("SingleArea.ashx").first().query.contains(QStringLiteral("Area=") + sim->city().code));
    ASSERT_TRUE(ui->pumpUntil([&] { return chooser.isNull(); }));
    // The chooser's choice starts start-screen jobs, which are awaited before the fixture tears
    // down.
    delegate->waitForStartScreenJobs();
}

TEST_F(CityChooserScreenTest, locatedRowWaitsForAPosition)
{
    ASSERT_TRUE(showChooser(QString()));
    auto* located = qobject_cast<CommCell*>(cellAt(0, 0));
    EXPECT_EQ(UIDriver::textOf(located->middleLabel()), QStringLiteral("定位中"));
    // With no located city yet, a tap only shows a "please wait" toast.
    ASSERT_TRUE(ui->tap(located));
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("正在定位中，请稍后"));

    // The geocoded name arrives: the row names the city.
    delegate->setCurrentLocationCity(QStringLiteral("嵘洲市"));
    // The located row changes only when the chooser is told the geocoded name, not when the
    // delegate's city is set.
    chooser->callBackWithGeoCityName(QStringLiteral("嵘洲市"));
    ui->pump();
    located = qobject_cast<CommCell*>(cellAt(0, 0));
    EXPECT_EQ(UIDriver::textOf(located->middleLabel()), QStringLiteral("嵘洲"));

    // Moved out of every city the list covers, the rider refreshes the list: the rebuilt list
    // no longer names the city left behind.
    delegate->setCurrentLocationCity(QStringLiteral("远洋某地"));
    chooser->callBackWithGeoCityName(QStringLiteral("远洋某地"));
    BarButtonItem* refresh = chooser->navigationItem()->rightBarButtonItem();
    ASSERT_NE(refresh, nullptr);
    ASSERT_TRUE(ui->tap(refresh->customView()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requests("AreaList.ashx").size() == 2; }));
    // No listed city matches the new location, so the rebuilt sections go back to the waiting
    // name.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chooser->sections().locatedName == QStringLiteral("定位中"); }));
    located = qobject_cast<CommCell*>(cellAt(0, 0));
    EXPECT_EQ(UIDriver::textOf(located->middleLabel()), QStringLiteral("定位中"));
}

TEST_F(CityChooserScreenTest, searchByNameOrCodeUnderAVeil)
{
    ASSERT_TRUE(showChooser(QStringLiteral("嵘洲市")));
    CustomSearchBar* bar = chooser->searchBar();
    NavigationController* nav = chooser->navigationController();
    ASSERT_TRUE(ui->tap(bar));
    ui->pump();
    // Focusing the search bar hides the navigation bar and moves the bar up to y 20.
    EXPECT_TRUE(Keyboard::instance()->isVisible());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(UIDriver::frameInWindow(bar).y(), 20);
    EXPECT_TRUE(bar->showsCancelButton());
    // The empty field: the veil lies over the list down to the keyboard.
    ASSERT_FALSE(chooser->backView()->isHidden());
    EXPECT_DOUBLE_EQ(chooser->backView()->height(), 568 - Keyboard::kHeight - 40);

    ui->typeText(QStringLiteral("x"));
    ui->pump();
    EXPECT_TRUE(chooser->isOnSearch());
    // Once there is text, the veil goes and results show in one section without the index bar.
    EXPECT_TRUE(chooser->backView()->isHidden());
    QStringList found;
    for (const City& c : chooser->searchResults())
        found << c.code;
    // "x" matches by code prefix, giving the three cities whose codes start with x.
    EXPECT_EQ(found, (QStringList{"xiamen", "xian", "xining"}));
    EXPECT_EQ(chooser->tableView()->numberOfSections(), 1);
    EXPECT_TRUE(ui->findByText(QStringLiteral("搜索结果")));
    EXPECT_EQ(chooser->tableView()->sectionIndexBar(), nullptr);

    ui->pressBackspace();
    ui->typeText(QStringLiteral("州"));
    ui->pump();
    EXPECT_GE(chooser->searchResults().size(), 5);
    for (const City& c : chooser->searchResults())
        EXPECT_TRUE(c.name.contains(QStringLiteral("州"))) << c.name.toStdString();

    // Scrolling the results puts the keyboard away; the cancel button still ends the search.
    ui->swipe(chooser->tableView()->visibleCells().first(), QPointF(0, -40));
    ui->pump();
    EXPECT_FALSE(Keyboard::instance()->isVisible());
    ASSERT_TRUE(ui->tap(bar->cancelButton()));
    ui->pump();
    EXPECT_FALSE(chooser->isOnSearch());
    EXPECT_TRUE(bar->text().isEmpty());
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(bar->y(), 0);
    EXPECT_FALSE(bar->showsCancelButton());
    // Cancelling clears the text and brings back the full section layout.
    EXPECT_EQ(chooser->tableView()->numberOfSections(), chooser->sections().sectionCount());
}

TEST_F(CityChooserScreenTest, tapOnTheVeilEndsTheSearch)
{
    ASSERT_TRUE(showChooser(QStringLiteral("嵘洲市")));
    ASSERT_TRUE(ui->tap(chooser->searchBar()));
    ui->pump();
    // The veil shows only while the search field is empty; a tap on it ends the search as cancel
    // does.
    ASSERT_TRUE(ui->tap(chooser->backView()));
    ui->pump();
    EXPECT_FALSE(Keyboard::instance()->isVisible());
    EXPECT_FALSE(chooser->navigationController()->isNavigationBarHidden());
    EXPECT_TRUE(chooser->backView()->isHidden());
}

// The hub points are the current city's: a switch to a city whose reply has none leaves none of
// the old city's; a reply that is no success leaves them as they were.
TEST_F(CityChooserScreenTest, switchingToACityWithoutHubPointsDropsTheOldOnes)
{
    ASSERT_TRUE(showChooser(QStringLiteral("嵘洲市")));
    const auto hubPoints = [this] { return hubPointNames(*delegate); };
    const QStringList rongzhou = hubPoints();  // from the launch's city reply
    ASSERT_FALSE(rongzhou.isEmpty());
    const QString here = sim->city().code;
    // The target must be neither under construction, which only alerts, nor the current city.
    const IndexPath other = firstCityWhere([&](const City& city) { return city.status != 1 && city.code != here; });
    ASSERT_GE(other.section, 2);
    // Row indexes include the two leading sections, so 2 is taken off to reach letterSections.
    const City target = chooser->sections().letterSections[other.section - 2][other.row];
    int chosen = 0;
    chooser->selectedCityCallback = [&] { ++chosen; };
    // A tap on the city's row, until its reply has been handled (a chosen city closes the chooser).
    const auto choose = [&](const citysim::Fault& fault) {
        sim->faults().set(QStringLiteral("SingleArea.ashx"), fault);
        const qsizetype asked = requests("SingleArea.ashx").size();
        return ui->tap(cellAt(other.section, other.row)) && TestSupport::waitUntil([&] {
                   return requests("SingleArea.ashx").size() > asked && (!chooser || !chooser->isRequestPending());
               });
    };

    // A failed reply and a reply that is not JSON both leave the hub points, the current record
    // and the chooser untouched.
    for (const citysim::FaultKind failure : {citysim::FaultKind::Failure, citysim::FaultKind::NotJson}) {
        SCOPED_TRACE(citysim::FaultPlan::kindName(failure).toStdString());
        ASSERT_TRUE(choose({failure, 0, QString(), -1}));
        ui->pump(50);
        EXPECT_EQ(hubPoints(), rongzhou);
        EXPECT_EQ(chosen, 0);
        EXPECT_EQ(CurrenCityDBManager().getRecord()->code, here);
    }

    citysim::Fault reply;
    reply.kind = citysim::FaultKind::Body;
    // A successful reply for the target with no flag_poi list, so the switch must leave no hub
    // points at all.
    reply.body = QStringLiteral(R"({"success":1,"message":"切换成功","result":{"area_detail":)"
                                R"({"code":"%1","name":"%2","static_data_md5":"B1"},"poi_category":[]}})")
                     .arg(target.code, target.name)
                     .toUtf8();
    ASSERT_TRUE(choose(reply));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen == 1; }));
    EXPECT_EQ(CurrenCityDBManager().getRecord()->code, target.code);
    EXPECT_EQ(hubPoints(), QStringList());
    ASSERT_TRUE(ui->pumpUntil([&] { return chooser.isNull(); }));
    delegate->waitForStartScreenJobs();
}

// Shares the fixture but only saves screenshots of the list and of a search for "州".
class GalleryCityChooser : public CityChooserScreenTest {};

TEST_F(GalleryCityChooser, Pictures)
{
    ASSERT_TRUE(showChooser(QStringLiteral("嵘洲市")));
    ui->pump(100);
    ui->saveScreenshot(QStringLiteral("city_chooser"));
    ASSERT_TRUE(ui->tap(chooser->searchBar()));
    ui->typeText(QStringLiteral("州"));
    ui->pump(100);
    ui->saveScreenshot(QStringLiteral("city_chooser_searching"));
}

/*
 * Exercises the "more" menus, the version check, update offers and the favourites container. The
 * pure rules of VersionCheck, MoreMenus and Update are called directly with made-up replies.
 * Screen tests push controllers onto the ServiceScreenFixture's navigation stack, drive them
 * through its UIDriver with taps and pumps, and then read the fixture's current alert and URL
 * opener. Several tests swap shared state (Config::shared, the ScreenMakers makers, the current
 * city code), and each test that does so puts it back at its end.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/App/ScreenMakers.h"
#include "Classes/App/SideInset.h"
#include "Classes/Bus/FavouritePages.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Data/Model/Update.h"
#include "Classes/Services/CollectionViewController.h"
#include "Classes/Services/FeedBackViewController.h"
#include "Classes/Services/MoreMenus.h"
#include "Classes/Services/MoreView2Controller.h"
#include "Classes/Services/MoreViewController.h"
#include "Classes/Services/NoticeViewController.h"
#include "Classes/Services/VersionCheck.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/testing/FakeDevice.h"
#include "Platform/Core/testing/FakeUrlOpener.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Services/ServiceScreenFixture.h"
#include "tools/citysim/CitySim.h"

namespace {

// Sign = MD5("ios" + salt + ver + "tolvo"), computed outside the app:
//   printf 'ios%s%s%s' 'kA7#q2Lm9vXe!' '1.0.0' 'tolvo' | md5sum
TEST(VersionCheckTest, TheRequestIsSignedOverPlatformSaltVersionAndApp)
{
    // One salt signs both versions, so the two expected signs differ only through the version
    // text. Both signs are written in uppercase hex.
    const QString salt = QStringLiteral("kA7#q2Lm9vXe!");
    EXPECT_EQ(VersionCheck::sign(QStringLiteral("1.0.0"), salt), QStringLiteral("266B33B7F96955C9AEDE0626EBAC7E90"));
    EXPECT_EQ(VersionCheck::sign(QStringLiteral("2.3"), salt), QStringLiteral("47E80E15C94C8320143611F4CA8379F4"));
    // The base address ends in a slash and the endpoint name follows it directly. The query
    // carries app, platform and ver in that order, with Sign last; Sign is the same value as the
    // first sign above.
    EXPECT_EQ(VersionCheck::url(QStringLiteral("http://127.0.0.1:20001/tolvo/"), QStringLiteral("1.0.0"), salt)
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://127.0.0.1:20001/tolvo/VersionCheck.ashx?app=tolvo&platform=ios&ver=1.0.0"
                             "&Sign=266B33B7F96955C9AEDE0626EBAC7E90"));
}

TEST(VersionCheckTest, OnlyAMessageWithAnAddressIsANewVersion)
{
    using VersionCheck::Outcome;
    // A reply is a new version only when both msg and url are non-empty. An empty msg, an empty
    // url, an empty result or a missing result each give Latest.
    const struct {
        const char* reply;
        Outcome outcome;
    } cases[] = {
        {R"({"success":1,"result":{"msg":"2.0 已发布","url":"http://x/d"}})", Outcome::NewVersion},
        {R"({"success":1,"result":{"msg":"2.0 已发布","url":""}})", Outcome::Latest},
        {R"({"success":1,"result":{"msg":"","url":"http://x/d"}})", Outcome::Latest},
        {R"({"success":1,"result":{}})", Outcome::Latest},
        {R"({"success":1})", Outcome::Latest},
    };
    for (const auto& c : cases) {
        const QJsonObject reply = QJsonDocument::fromJson(c.reply).object();
        EXPECT_EQ(VersionCheck::answerOf(reply).outcome, c.outcome) << c.reply;
    }
    // No reply at all is Failed, which is kept apart from Latest.
    EXPECT_EQ(VersionCheck::answerOf(std::nullopt).outcome, Outcome::Failed);
    // The message is read from result even when the reply has no "success" field.
    EXPECT_EQ(VersionCheck::answerOf(QJsonDocument::fromJson(R"({"result":{"msg":"m","url":"u"}})").object()).msg,
              QStringLiteral("m"));
}

TEST(MoreMenusTest, ShareVersionAndHelpLeaveTheHighlightWhereItWas)
{
    // Ten side entries, rows 0 to 9.
    ASSERT_EQ(MoreMenus::sideEntries().size(), 10);
    for (int row = 0; row < 10; ++row) {
        // Rows 5, 6 and 9 keep the previous index, 3 here. Any other row becomes the new index;
        // for example, choosing row 7 from 3 gives 7.
        const bool keeps = row == 5 || row == 6 || row == 9;
        EXPECT_EQ(MoreMenus::navIndexAfterChoosing(3, row), keeps ? 3u : static_cast<unsigned>(row)) << row;
    }
    // A row past the last entry also keeps the index, so the result is 2.
    EXPECT_EQ(MoreMenus::navIndexAfterChoosing(2, 10), 2u);
    EXPECT_EQ(MoreMenus::moreTitles(),
              (QList<QString>{QStringLiteral("消息盒子"), QStringLiteral("意见反馈"), QStringLiteral("告诉好友"),
                              QStringLiteral("关于我们"), QStringLiteral("使用协议")}));
}

TEST(MoreMenusTest, AnUpdateOfferReadsItsFourTextsAndNothingElse)
{
    // The version arrives as the JSON number 2.1 and is read back as the string "2.1". The unknown
    // "extra" key is ignored.
    const Update offer = Update::initWithDictionary(
        QJsonDocument::fromJson(
            R"({"update":"1","path":"http://x/app","update_log":"修正到站提醒","version":2.1,"extra":"x"})")
            .object());
    EXPECT_EQ(offer.update, QStringLiteral("1"));
    EXPECT_EQ(offer.path, QStringLiteral("http://x/app"));
    EXPECT_EQ(offer.update_log, QStringLiteral("修正到站提醒"));
    EXPECT_EQ(offer.version, QStringLiteral("2.1"));
    // Wrong types (an array, an object, null) leave those texts empty instead of failing the whole
    // parse. A string version is still kept.
    const Update wrong = Update::initWithDictionary(
        QJsonDocument::fromJson(R"({"update":[1],"path":{},"update_log":null,"version":"3.0"})").object());
    EXPECT_TRUE(wrong.update.isEmpty());
    EXPECT_TRUE(wrong.path.isEmpty());
    EXPECT_TRUE(wrong.update_log.isEmpty());
    EXPECT_EQ(wrong.version, QStringLiteral("3.0"));
}

using MenuScreen = ServiceScreenFixture;

TEST_F(MenuScreen, TheVersionCheckAsksTheServerAndANewVersionOpensTheStorePageFromTheSettings)
{
    citysim::CitySim sim;
    ASSERT_TRUE(sim.start());
    // A copy of the shared settings is restored at the end of the test, after the store page is
    // overridden below.
    const Config saved = Config::shared();
    Config config = sim.appConfig();
    config.set(Config::kStorePage, QStringLiteral("https://store.example/rongzhou-bus"));
    Config::setShared(config);
    sim.setLatestVersion(QStringLiteral("2.1.0"));
    // The device reports 2.0.3, which is below the simulator's 2.1.0, so the server answers with a
    // new version.
    device.app = QStringLiteral("2.0.3");

    auto* menu = new MoreViewController();
    nav->pushViewController(menu, false);
    ui->pump(20);
    // The check runs asynchronously, so the test pumps for up to 5000 ms until the alert appears.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("版本更新"))));
    ASSERT_TRUE(ui->pumpUntil([&] { return alert() != nullptr; }, 5000));
    EXPECT_EQ(alert()->title(), QStringLiteral("有新版本"));
    EXPECT_EQ(alert()->tag(), MoreMenuBase::kNewVersionAlertTag);
    // Starting the check leaves the highlight at its starting index of 0.
    EXPECT_EQ(menu->navIndex(), 0u);
    // Exactly one request reached the simulator, and the verdict "ok" means its sign was accepted.
    const QList<citysim::LogEntry> entries = sim.log().entriesFor(QStringLiteral("VersionCheck.ashx"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().verdict, QStringLiteral("ok"));

    // "更新" (the first button) opens the store page of the settings, not the reply's address.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("更新"))));
    // Pumping lets the button's action run before the opener is read.
    ui->pump(20);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().toString(), QStringLiteral("https://store.example/rongzhou-bus"));

    // Up to date: the server answers an empty message and address.
    device.app = QStringLiteral("2.1.0");
    // Calling gotoTLUpdate directly runs the same check as tapping the row.
    menu->gotoTLUpdate();
    ASSERT_TRUE(ui->pumpUntil([&] { return alert() != nullptr; }, 5000));
    EXPECT_EQ(alert()->message(), QStringLiteral("您使用的是最新版,暂无更新"));
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    ui->pump(20);
    // Confirming the up-to-date alert opens nothing, so the opened count stays at the 1 from
    // before.
    EXPECT_EQ(opener.opened.size(), 1);

    // A failed reply check shows nothing.
    sim.faults().set(QStringLiteral("VersionCheck.ashx"),
                     citysim::Fault{citysim::FaultKind::Failure, 0, QString(), -1, -1});
    // This is the third request overall, one per check, which is why the wait below counts three
    // log entries.
    menu->gotoTLUpdate();
    ASSERT_TRUE(
        ui->pumpUntil([&] { return sim.log().entriesFor(QStringLiteral("VersionCheck.ashx")).size() == 3; }, 5000));
    // The extra pumping gives a late alert time to appear before the test asserts that there is
    // none.
    ui->pump(200);
    EXPECT_EQ(alert(), nullptr);

    // Both the settings and the simulator are put back, so later tests see neither.
    Config::setShared(saved);
    sim.stop();
}

TEST_F(MenuScreen, TheHighlightFollowsTheChosenEntry)
{
    auto* menu = new MoreViewController();
    nav->pushViewController(menu, false);
    ui->pump(20);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("系统设置"))));
    // The settings entry is row 7 and moves the highlight there.
    EXPECT_EQ(menu->navIndex(), 7u);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("告诉好友"))));
    // Sharing is one of the rows that keep the highlight, so it stays at 7.
    EXPECT_EQ(menu->navIndex(), 7u);
    ASSERT_NE(menu->shareSheet(), nullptr);  // the share sheet, left with its cancel button
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("取消"))));
    ui->pump(20);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("关于我们"))));
    // The about entry moves the highlight to row 8.
    EXPECT_EQ(menu->navIndex(), 8u);
    EXPECT_EQ(nav->topViewController(), menu);  // no drawer: nothing is shown in its place
}

// The real favourite pages in the container: an empty one has nothing to edit, one with a
// stored journey goes into editing and out again.
TEST_F(MenuScreen, AnEmptyTabHasNothingToEditAndAFullOneEditsAndFinishes)
{
    // The current city is set for this test only and cleared at its end.
    DataContext::setCurrentCityCode(QStringLiteral("rongzhou"));
    Sta2StaCollection journey;
    journey.fromStationName = QStringLiteral("江滨路");
    journey.toStationName = QStringLiteral("火车站");
    journey.solutionId = 1;
    // One stored journey must be saved before the container loads, so that its journeys page has a
    // record.
    ASSERT_TRUE(Sta2StaCollectionDBManager(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName))
                    .saveToDBIfSuccess(journey));
    // The maker below stores the page it builds here, so the test can reach it after choosing its
    // tab.
    Poi2PoiCollViewController* journeys = nullptr;
    // These makers replace the screens the container builds for each tab. They are reset to
    // nullptr at the end.
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouritePlaces,
                           [] { return PoiCollViewController::initNavigationVC(nullptr); });
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteJourneys,
                           [&] { return journeys = Poi2PoiCollViewController::initNavigationVC(nullptr); });
    auto* box = new CollectionViewController();
    nav->pushViewController(box, false);
    ui->pump(20);
    ASSERT_NE(box->tabBarController(), nullptr);
    // The first tab, favourite places, starts selected and holds no records.
    EXPECT_EQ(box->tabBarController()->currentSelectedIndex(), 0);

    // Editing an empty page shows an alert and does not enter editing.
    box->editAction();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("尚未收藏"));
    EXPECT_FALSE(box->isEditing());
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    ui->pump(20);

    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("站➛站"))));
    ui->pump(20);
    ASSERT_NE(journeys, nullptr);
    ASSERT_EQ(journeys->records().size(), 1);
    // With one record, editing switches both the container and the page's table into editing mode.
    box->editAction();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(journeys->tableView()->isEditing());
    // Finishing ends editing on both of them.
    box->finishAction();
    EXPECT_FALSE(journeys->tableView()->isEditing());
    EXPECT_FALSE(box->isEditing());
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouritePlaces, nullptr);
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteJourneys, nullptr);
    DataContext::setCurrentCityCode(QString());
}

// In the favourites container each page's list starts right below the tab buttons the rider
// taps and reaches the bottom of the window; an empty page's picture sits at half size in its
// middle.
TEST_F(MenuScreen, EachFavouritesPageFillsTheContainerBelowItsTabButtons)
{
    // Pages are collected in the order the makers are called, which the loop below matches against
    // the tab order.
    QList<ViewController*> pages;
    auto kept = [&](ViewController* page) {
        pages.append(page);
        return page;
    };
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouritePlaces,
                           [&] { return kept(PoiCollViewController::initNavigationVC(nullptr)); });
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteJourneys,
                           [&] { return kept(Poi2PoiCollViewController::initNavigationVC(nullptr)); });
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteLines, [&] { return kept(new LineCollViewController()); });
    // Showing the container has called all three makers by the time the sizes are checked.
    auto* box = show(new CollectionViewController());
    const QList<Button*> tabs = box->tabBarController()->buttons();
    ASSERT_EQ(tabs.size(), 3);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ui->tap(tabs[i]));
        ui->pump(20);
        ASSERT_EQ(box->tabBarController()->selectedViewController(), pages[i]);
        TableView* list = ui->find<TableView>([&](TableView* t) { return t->isDescendantOfView(pages[i]->view()); });
        ASSERT_NE(list, nullptr);
        // Each tab button is 40 points high. The list starts exactly at the tab's bottom and ends
        // at the window's bottom, and its separators are clear.
        EXPECT_EQ(UIDriver::frameInWindow(tabs[i]).height(), 40);
        EXPECT_EQ(UIDriver::frameInWindow(list).top(), UIDriver::frameInWindow(tabs[i]).bottom());
        EXPECT_EQ(UIDriver::frameInWindow(list).bottom(), window.bounds().bottom());
        EXPECT_EQ(list->separatorColor(), Color::clearColor());
    }
    auto* places = static_cast<PoiCollViewController*>(pages.first());
    // The empty picture is drawn at half its asset size and centred in the page's view bounds.
    const QSizeF half = Image::named(QStringLiteral("bg_no_collection.png")).size() / 2;
    EXPECT_EQ(places->emptyImageView()->frame().size(), half);
    EXPECT_EQ(places->emptyImageView()->frame().center(), places->view()->bounds().center());
    // The makers are reset so later tests build the default screens.
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouritePlaces, nullptr);
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteJourneys, nullptr);
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteLines, nullptr);
}

// Both menus keep the offer handed to them and show its version and changes; a dictionary
// without a version is no offer.
TEST_F(MenuScreen, AnUpdateOfferIsKeptAndShown)
{
    auto* menu = show(new MoreView2Controller());
    // A string version makes this dictionary an offer.
    menu->appUpdate(QJsonDocument::fromJson(R"({"version":"2.2","update_log":"新增换乘收藏","path":"p"})").object());
    ASSERT_NE(alert(), nullptr);
    // The message is the localized "NewVersion" text, followed by the version, a colon and the
    // change log.
    EXPECT_EQ(alert()->message(),
              AppResources::localizedString(QStringLiteral("NewVersion")) + QStringLiteral("2.2:新增换乘收藏"));
    EXPECT_EQ(alert()->tag(), MoreMenuBase::kNewVersionAlertTag);
    EXPECT_EQ(menu->update().version, QStringLiteral("2.2"));
    EXPECT_EQ(menu->update().path, QStringLiteral("p"));
    // The second button dismisses the alert before the next menu is shown.
    ASSERT_TRUE(ui->tap(alert()->buttons().value(1)));
    ui->pump(20);

    auto* side = show(new MoreViewController());
    // A version given as an object is not an offer, so the menu answers "no update needed" and
    // stores an empty version.
    side->appUpdate(QJsonDocument::fromJson(R"({"version":{"n":2},"update_log":"x"})").object());
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), AppResources::localizedString(QStringLiteral("NotNeedToUpdate")));
    EXPECT_TRUE(side->update().version.isEmpty());
}

// The side menu follows the side inset its drawer gives its table, top and bottom only, and
// its rows take the same inset; short of memory it stops following.
TEST_F(MenuScreen, TheSideMenuFollowsItsDrawersSideInsetUntilMemoryRunsShort)
{
    // The drawer is the controller already on top of the fixture's stack.
    ViewController* drawer = nav->topViewController();
    auto* menu = show(MoreViewController::initParentWithViewController(drawer));
    EXPECT_EQ(menu->parentVctrl(), drawer);
    TableView* table = menu->tableView();
    EXPECT_TRUE(menu->isObservingSideInset());
    EXPECT_EQ(table->contentInset(), EdgeInsets());
    // The table's own left and right insets, 3 and 4, must survive the side inset.
    table->setContentInset(EdgeInsetsMake(0, 3, 0, 4));
    SideInset::set(table, EdgeInsetsMake(20, 9, 30, 9));
    // Only the top and bottom, 20 and 30, are taken from the side inset; the left and right stay 3
    // and 4.
    EXPECT_EQ(table->contentInset(), EdgeInsetsMake(20, 3, 30, 4));
    table->reloadData();
    ui->pump(20);
    // Rows get the whole side inset, including its sides of 9.
    EXPECT_EQ(SideInset::of(table->cellForRowAtIndexPath(IndexPath{0, 0})), EdgeInsetsMake(20, 9, 30, 9));

    menu->didReceiveMemoryWarning();
    EXPECT_FALSE(menu->isObservingSideInset());
    // After the memory warning a new side inset no longer reaches the table, so the old values 20,
    // 3, 30, 4 remain.
    SideInset::set(table, EdgeInsetsMake(50, 0, 50, 0));
    EXPECT_EQ(table->contentInset(), EdgeInsetsMake(20, 3, 30, 4));
    menu->didReceiveMemoryWarning();  // ended once only
    nav->popViewControllerAnimated(false);
    ui->pump(50);  // the teardown ends nothing twice
}

// Nothing in the menu sends these two; the data-source entry says where the data comes from,
// the agreement goes nowhere without a drawer.
TEST_F(MenuScreen, TheDataSourceEntryAlertsAndTheAgreementNeedsADrawer)
{
    auto* menu = show(new MoreViewController());
    // The data-source entry shows an alert, and confirming it dismisses the alert.
    menu->gotoDataSource();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("数据来源"));
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    ui->pump(20);
    EXPECT_EQ(alert(), nullptr);
    // Without a drawer the agreement pushes nothing, so the menu stays on top.
    menu->gotoProtocol();
    ui->pump(20);
    EXPECT_EQ(nav->topViewController(), menu);
}

// Each row of the pushed menu, tapped: notices, feedback threads, the share sheet, about, and
// the usage agreement.
TEST_F(MenuScreen, EachRowOfThePushedMenuDoesItsAction)
{
    // Both makers are reset at the end of the test.
    ScreenMakers::setMaker(ScreenMakers::Screen::NoticeList, [] { return new NoticeViewController(); });
    ScreenMakers::setMaker(ScreenMakers::Screen::FeedbackThreads, [] { return new FeedBackViewController(); });
    auto* menu = show(new MoreView2Controller());
    const auto tapRow = [&](int row) {
        // A row without a loaded cell counts as a failed tap.
        TableViewCell* cell = menu->tableView()->cellForRowAtIndexPath(IndexPath{0, row});
        return cell && ui->tap(cell);
    };
    // topIs compares Qt class names and waits up to 2000 ms for the push to finish.
    const auto topIs = [&](const char* className) {
        return ui->pumpUntil(
            [&] { return nav->topViewController()->metaObject()->className() == QByteArray(className); }, 2000);
    };
    // Rows 0, 1, 3 and 4 push a screen; row 2 is handled after the loop.
    const struct {
        int row;
        const char* screen;
    } pushed[] = {{0, "NoticeViewController"},
                  {1, "FeedBackViewController"},
                  {3, "AboutUsViewController"},
                  {4, "UsageAgreementViewController"}};
    for (const auto& p : pushed) {
        ASSERT_TRUE(tapRow(p.row)) << p.row;
        EXPECT_TRUE(topIs(p.screen)) << p.screen;
        // Any alerts the pushed screen raised are dismissed with their first button, so they
        // cannot cover the next row.
        while (alert())
            ui->tap(alert()->buttons().value(0));
        // The test pops back to the menu before tapping the next row.
        nav->popToViewController(menu, false);
        ui->pump(30);
        ASSERT_EQ(nav->topViewController(), menu);
    }
    // Row 2 opens the share sheet without pushing a screen.
    ASSERT_TRUE(tapRow(2));
    ui->pump(30);
    EXPECT_NE(menu->shareSheet(), nullptr);
    EXPECT_EQ(nav->topViewController(), menu);
    ScreenMakers::setMaker(ScreenMakers::Screen::NoticeList, nullptr);
    ScreenMakers::setMaker(ScreenMakers::Screen::FeedbackThreads, nullptr);
}

using GalleryMoreMenus = MenuScreen;
// Saves three screenshots: both menus, then the container built from real places and journeys
// pages.
TEST_F(GalleryMoreMenus, Pictures)
{
    show(new MoreViewController());
    ui->saveScreenshot(QStringLiteral("more_menu"));
    show(new MoreView2Controller());
    ui->saveScreenshot(QStringLiteral("more_menu2"));
    // The container with its real pages; the first has no favourites yet.
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouritePlaces,
                           [] { return PoiCollViewController::initNavigationVC(nullptr); });
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteJourneys,
                           [] { return Poi2PoiCollViewController::initNavigationVC(nullptr); });
    show(new CollectionViewController());
    ui->saveScreenshot(QStringLiteral("favourites_container"));
    // The makers are reset so later tests build the default screens.
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouritePlaces, nullptr);
    ScreenMakers::setMaker(ScreenMakers::Screen::FavouriteJourneys, nullptr);
}

}  // namespace

/*
 * Exercises the notice list: the signed request address, the NoticeRules decisions for each reply,
 * and NoticeViewController talking to the ServiceFixture's simulator. The fixture's requests log,
 * fault, answerWith and alertWith let tests inspect and shape each Notice.ashx call. Tests seed
 * TLNoticeDBManager with notice() before showing the screen, because an empty store triggers one
 * automatic "new" request while a non-empty store triggers none. The detail screen's layout, tool
 * popover and copy action close the file.
 */
#include <gtest/gtest.h>

#include "Classes/App/ServerAddress.h"
#include "Classes/Bus/ToolPopViewController.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Services/NoticeDetailViewController.h"
#include "Classes/Services/NoticeRules.h"
#include "Classes/Services/NoticeViewController.h"
#include "Classes/Services/ServiceRequests.h"
#include "Platform/Core/testing/FakePasteboard.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LoadMoreView.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshControl.h"
#include "Platform/UI/TableView.h"
#include "ServiceFixture.h"

namespace {

// Builds a record whose title and content carry the id. The day of the month is id % 28 + 1,
// padded to two digits: id 9 gives day 10, id 27 day 28, id 28 day 01.
TLNotice notice(int id)
{
    TLNotice n;
    n._id = id;
    n.title = QStringLiteral("通知%1").arg(id);
    n.content = QStringLiteral("第%1条通知的内容").arg(id);
    n.recordTime = QStringLiteral("2024-03-%1 09:30:00").arg(id % 28 + 1, 2, 10, QLatin1Char('0'));
    return n;
}

TEST(NoticeWire, UrlCarriesTheSignOfSaltPlatformAppCityIdAndType)
{
    // MD5("Sa1tSa1tSa1t9" "ios" "tolvo" "rongzhou" "27" "new"), computed outside the app.
    EXPECT_EQ(ServiceRequests::noticeUrl(QStringLiteral("http://h:1/tolvo/"), QStringLiteral("rongzhou"),
                                         QStringLiteral("new"), 27, kFixtureSalt),
              QStringLiteral("http://h:1/tolvo/Notice.ashx?area=rongzhou&app=tolvo&platform=ios&type=new&noticeid=27"
                             "&Sign=F5BB3B1DB60B2ECED3388A509A06E82C"));
    // A relative base keeps the same query order; a "next" request may carry noticeid 0.
    EXPECT_TRUE(ServiceRequests::noticeUrl(QStringLiteral("b/"), QStringLiteral("rongzhou"), QStringLiteral("next"), 0,
                                           kFixtureSalt)
                    .endsWith(QStringLiteral("type=next&noticeid=0&Sign=A642DF32677D3577E6E42CEC4A3A9E1A")));
}

TEST(NoticeRulesTable, NewestIdAndWhatAPageDoes)
{
    // An empty list gives 0. Otherwise the result is the largest id, whatever the order.
    EXPECT_EQ(NoticeRules::getNewestId({}), 0);
    EXPECT_EQ(NoticeRules::getNewestId({notice(3), notice(41), notice(7)}), 41);

    struct Case {
        const char* type;
        int received, shown;
        bool replace, noMore;
    };
    // A "new" reply replaces the stored list only when exactly 20 arrive; 19, 21 or 0 do not. In
    // these "next" cases the no-more alert comes exactly when fewer arrive than are shown.
    const Case cases[] = {
        {"new", 20, 5, true, false},   {"new", 19, 5, false, false}, {"new", 21, 5, false, false},
        {"new", 0, 5, false, false},   {"next", 4, 5, false, true},  {"next", 5, 5, false, false},
        {"next", 20, 25, false, true}, {"next", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const auto plan = NoticeRules::planReply(QString::fromLatin1(c.type), c.received, c.shown);
        EXPECT_EQ(plan.deleteAllFirst, c.replace) << c.type << ' ' << c.received;
        EXPECT_EQ(plan.alertNoMore, c.noMore) << c.type << ' ' << c.received << '/' << c.shown;
    }
}

class NoticeScreenTest : public ServiceFixture {};

TEST_F(NoticeScreenTest, EmptyListRefreshesOnceFromTheSimulatorThenPagesOn)
{
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);
    // The empty list asked for the newest page by itself.
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->noticeArray().size() == 20; }));
    // The automatic refresh asks for "new" above id 0, since the store is empty.
    const auto first = requests(QStringLiteral("Notice.ashx"));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].verdict, QStringLiteral("ok"));
    EXPECT_EQ(first[0].param(QStringLiteral("type")), QStringLiteral("new"));
    EXPECT_EQ(first[0].param(QStringLiteral("noticeid")), QStringLiteral("0"));
    // The newest notice, id 30, comes first.
    EXPECT_EQ(screen->noticeArray().first()._id, 30);
    EXPECT_TRUE(screen->labelNoNoticeNotification()->isHidden());
    // There are 20 notices plus one more row, the footer, which is tapped at row 20 below.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 21);
    ASSERT_TRUE(ui.pumpUntil([&] { return !screen->refreshHeaderView()->isRefreshing(); }));

    // The footer's button is drawn on its own picture.
    EXPECT_EQ(UIDriver::imageNameOf(screen->footView()->button()), QStringLiteral("tableview_footview_button_more"));
    // The footer asks for the next page; the 10 left are fewer than shown: told, and stored.
    screen->tableView()->scrollToRowAtIndexPath(IndexPath{0, 20}, TableViewScrollPosition::Bottom, false);
    ui.pump(20);
    ASSERT_TRUE(ui.tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 20})));
    ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("无更多消息")) != nullptr; }));
    const auto next = requests(QStringLiteral("Notice.ashx"));
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(next[1].param(QStringLiteral("type")), QStringLiteral("next"));
    // "next" sends the newest shown id, 30.
    EXPECT_EQ(next[1].param(QStringLiteral("noticeid")), QStringLiteral("30"));
    // 20 plus the 10 left makes 30. Since 10 is fewer than the 20 shown, the no-more alert
    // appears.
    EXPECT_EQ(screen->noticeArray().size(), 30);
    EXPECT_FALSE(screen->footView()->isLoading());
}

TEST_F(NoticeScreenTest, FullNewPageReplacesTheStoredListAndShorterOnesAdd)
{
    const TLNoticeDBManager store;
    store.saveNotice(notice(2));
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);
    ASSERT_EQ(screen->noticeArray().size(), 1);
    EXPECT_TRUE(requests(QStringLiteral("Notice.ashx")).isEmpty());  // not empty: no automatic refresh

    // noticeid 2: the 20 newest above it arrive, a full page, so notice 2 goes.
    screen->reloadTableViewDataSourceWithType(QStringLiteral("new"));
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->noticeArray().size() == 20; }));
    EXPECT_EQ(screen->noticeArray().last()._id, 11);

    // Again with 30 shown: nothing newer (0 notices) adds nothing and keeps the list.
    screen->reloadTableViewDataSourceWithType(QStringLiteral("new"));
    // The test waits for the second request, then pumps so its reply is handled before the store
    // is counted.
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("Notice.ashx")).size() == 2; }));
    ui.pump(100);
    EXPECT_EQ(TLNoticeDBManager().getAllRecord().size(), 20);
}

TEST_F(NoticeScreenTest, WrongSignAndFailuresChangeNothing)
{
    const TLNoticeDBManager store;
    store.saveNotice(notice(5));
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);

    // The simulator refuses a sign made with another salt.
    Config config = Config::shared();
    // Changing the salt in the shared settings makes every later request carry a sign the
    // simulator rejects.
    config.set(Config::kSignSalt, QStringLiteral("WrongWrong123"));
    Config::setShared(config);
    screen->reloadTableViewDataSourceWithType(QStringLiteral("new"));
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("Notice.ashx")).size() == 1; }));
    EXPECT_EQ(requests(QStringLiteral("Notice.ashx"))[0].verdict, QStringLiteral("bad-sign"));

    // The next reply is not JSON; loadMoreNotice sends a "next" request that meets it.
    fault(QStringLiteral("Notice.ashx"), citysim::FaultKind::NotJson);
    screen->loadMoreNotice();
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("Notice.ashx")).size() == 2; }));
    ui.pump(100);
    // Neither reply changed the store or the list; both still hold only notice 5.
    EXPECT_EQ(TLNoticeDBManager().getAllRecord().size(), 1);
    EXPECT_EQ(screen->noticeArray().size(), 1);
}

// The rider pulls the list down far enough to refresh it.
void pullToRefresh(UIDriver& ui, TableView* table)
{
    // The drag starts 100 points above the table's centre and moves down in ten steps of 20
    // points, releasing 200 points below the start.
    const QPointF start = UIDriver::frameInWindow(table).center() - QPointF(0, 100);
    ui.touchDown(start);
    for (int i = 1; i <= 10; ++i)
        ui.touchMove(start + QPointF(0, 20 * i));
    ui.touchUp(start + QPointF(0, 200));
}

TEST_F(NoticeScreenTest, APageOfWrongShapesNeitherStoresNorErases)
{
    const TLNoticeDBManager store;
    store.saveNotice(notice(5));
    store.saveNotice(notice(6));
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);
    const auto page = [](const QByteArray& items) { return R"({"success":1,"result":[)" + items + "]}"; };
    QByteArray zeros, idless;
    // kPageSize items make a full page, which would replace the stored list if it were accepted.
    for (int i = 0; i < NoticeRules::kPageSize; ++i) {
        zeros += QByteArray(i ? "," : "") + "0";
        idless += QByteArray(i ? "," : "") + R"({"content":"无编号"})";
    }
    // The rejected ids are not JSON numbers, are fractions, are not positive, exceed the int
    // range, are strings with letters, or are arrays. The last three replies have no array result.
    const QByteArray bodies[] = {
        page(zeros),  // a full page of non-objects would have emptied the table
        page(idless),
        page(R"({"id":true,"content":"a"})"),
        page(R"({"id":1.5,"content":"a"})"),
        page(R"({"id":-1,"content":"a"})"),
        page(R"({"id":0,"content":"a"})"),
        page(R"({"id":2147483648,"content":"a"})"),
        page(R"({"id":"7a","content":"a"})"),
        page(R"({"id":[7],"content":"a"})"),
        page(R"(null,"x",[],[{"id":7}])"),
        R"({"success":1,"result":{"id":7}})",
        R"({"success":1,"result":"abc"})",
        R"({"success":1})",
    };
    // Counts requests so that each round waits for exactly one more.
    qsizetype asked = 0;
    for (const QByteArray& body : bodies) {
        answerWith(QStringLiteral("Notice.ashx"), body);
        pullToRefresh(ui, screen->tableView());
        ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("Notice.ashx")).size() == asked + 1; }))
            << body.toStdString();
        ++asked;
        EXPECT_EQ(requests(QStringLiteral("Notice.ashx")).last().param(QStringLiteral("type")), QStringLiteral("new"));
        ASSERT_TRUE(ui.pumpUntil([&] { return !screen->refreshHeaderView()->isRefreshing(); }));
        ui.pump(50);
        const QList<TLNotice> stored = TLNoticeDBManager().getAllRecord();
        // After each reply both notices remain, newest first, with their content unchanged.
        ASSERT_EQ(stored.size(), 2) << body.toStdString();
        EXPECT_EQ(stored[0]._id, 6);
        EXPECT_EQ(stored[0].content, notice(6).content);
        EXPECT_EQ(stored[1]._id, 5);
        EXPECT_EQ(screen->noticeArray().size(), 2);
    }

    // The notices with an id of a mixed page are stored; the rest is skipped.
    answerWith(QStringLiteral("Notice.ashx"), page(R"(0,{"id":true},{"id":"12","content":"十二"},{"id":11.0})"));
    pullToRefresh(ui, screen->tableView());
    // Two stored plus two accepted make four. A partial page deletes nothing, and the store reads
    // back with the largest id first.
    ASSERT_TRUE(ui.pumpUntil([&] { return TLNoticeDBManager().getAllRecord().size() == 4; }));
    const QList<TLNotice> stored = TLNoticeDBManager().getAllRecord();
    EXPECT_EQ(stored[0]._id, 12);
    EXPECT_EQ(stored[0].content, QStringLiteral("十二"));
    EXPECT_EQ(stored[1]._id, 11);
}

TEST_F(NoticeScreenTest, EmptyAfterTheFirstRefreshSaysSoAndShowsTheEmptyPicture)
{
    // The automatic refresh fails, and the failure alone shows no alert.
    fault(QStringLiteral("Notice.ashx"), citysim::FaultKind::Failure);
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);
    ASSERT_TRUE(ui.pumpUntil([&] { return requests(QStringLiteral("Notice.ashx")).size() == 1; }));
    ui.pump(100);
    EXPECT_EQ(alertWith(QStringLiteral("当前暂时没有消息")), nullptr);
    // An empty-keyword callback shows the no-messages alert and label without sending another
    // request.
    screen->callBackWithKeyWord(QString());
    ASSERT_NE(alertWith(QStringLiteral("当前暂时没有消息")), nullptr);
    EXPECT_FALSE(screen->labelNoNoticeNotification()->isHidden());
    EXPECT_EQ(requests(QStringLiteral("Notice.ashx")).size(), 1);
}

TEST_F(NoticeScreenTest, RowOpensTheDetailWithTitleTimeAndText)
{
    TLNotice n = notice(9);
    // 80 repeats make the text long enough to need scrolling.
    n.content = QString(QStringLiteral("很长的通知内容。")).repeated(80);
    TLNoticeDBManager().saveNotice(n);
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);
    ASSERT_TRUE(ui.tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0})));
    ui.pump(400);
    auto* detail = qobject_cast<NoticeDetailViewController*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->noticeTitle()->text(), n.title);
    EXPECT_EQ(detail->noticeRecordTime()->text(), n.recordTime);
    EXPECT_EQ(detail->shareMessage(), n.content);
    const QRectF text = detail->noticeContent()->frame();
    EXPECT_GT(text.height(), 200);
    // The scroll height ends exactly at the bottom of the content label.
    EXPECT_DOUBLE_EQ(detail->scrollView()->contentSize().height(), text.y() + text.height());

    // The tool popover at once, without a favourite entry; its copy takes the notice's text.
    const QList<BarButtonItem*> items = detail->navigationItem()->rightBarButtonItems();
    // A single right item opens the popover at once, with four tools and no favourite.
    ASSERT_EQ(items.size(), 1);
    ASSERT_TRUE(ui.tap(items.first()->customView()));
    ASSERT_NE(detail->popoverController(), nullptr);
    auto* tools = qobject_cast<ToolPopViewController*>(detail->popoverController()->contentViewController());
    ASSERT_NE(tools, nullptr);
    QStringList names;
    for (const ToolItem& item : tools->toolItems())
        names << item.itemName;
    EXPECT_EQ(names, (QStringList{"分享", "设置", "纠错", "复制"}));
    // The fake pasteboard is installed only around the copy call.
    FakePasteboard pasteboard;
    Pasteboard::setShared(&pasteboard);
    detail->callBackWithIDType(0, ToolItem::Copy);
    Pasteboard::setShared(nullptr);
    EXPECT_EQ(pasteboard.string(), n.content);
    // Copying also closes the popover.
    EXPECT_EQ(detail->popoverController(), nullptr);
}

class GalleryNotices : public ServiceFixture {};

TEST_F(GalleryNotices, ListAndDetail)
{
    auto* screen = new NoticeViewController();
    UIDriver& ui = show(screen);
    ASSERT_TRUE(ui.pumpUntil([&] { return screen->noticeArray().size() == 20; }));
    ASSERT_TRUE(ui.pumpUntil([&] { return !screen->refreshHeaderView()->isRefreshing(); }));
    ui.pump(400);
    // A non-negative offset shows that the list settled after the refresh ended, before the
    // screenshot is taken.
    EXPECT_GE(screen->tableView()->contentOffset().y(), 0);
    ui.saveScreenshot(QStringLiteral("notice_list"));
    ASSERT_TRUE(ui.tap(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 0})));
    ui.pump(400);
    ui.saveScreenshot(QStringLiteral("notice_detail"));
}

}  // namespace

/*
 * Exercises the shared tool base screen through a DetailScreen pushed onto a navigation stack: the
 * pull-down popover, the actions of its entries, and the share sheet. SetUp installs a fake
 * pasteboard and a fake analytics client as the shared services, and TearDown removes them after
 * the window is gone. SetUp also clears the error-report screen maker, which an earlier test of
 * the binary may have left. Tests that need the popover or copy call networkFinish first, because
 * until then the pull-down action only shows a loading alert.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/BaseToolViewController.h"
#include "Classes/Bus/ToolPopViewController.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/testing/FakePasteboard.h"
#include "Platform/Share/testing/FakeAnalyticsClient.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class DetailScreen : public BaseToolViewController {
public:
    // Counts collect actions so the Collect entry can be checked without the base behaviour.
    void collectBtnAction() override { ++collects; }
    int collects = 0;

protected:
    void selfNavigationBackItem() override
    {
        BaseToolViewController::selfNavigationBackItem();
        // Adds the pull-down button on top of the base back item.
        // ThePullDownButtonIsAddedOnceWhateverTheAppearances checks that it is not duplicated when
        // the screen reappears.
        addPullDownBarButton();
    }
};

class ToolBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Pasteboard::setShared(&pasteboard);
        AnalyticsClient::setShared(&analytics);
        // Screens of the app may be installed by an earlier test of this binary.
        ScreenMakers::setErrorReportScreenMaker({});
        screen = new DetailScreen();
        nav = NavigationController::initWithRootViewController(new ViewController());
        window = std::make_unique<Window>();
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        ui = std::make_unique<UIDriver>(window.get());
    }
    void TearDown() override
    {
        dismissAllAlerts();
        ui.reset();
        window.reset();
        TestSupport::waitUntil([] { return false; }, 10);
        AnalyticsClient::setShared(nullptr);
        Pasteboard::setShared(nullptr);
    }
    QStringList alertTexts() const
    {
        QStringList texts;
        for (AlertView* alert : AlertView::visibleAlertViews())
            texts << alert->message();
        return texts;
    }

    TestSupport::ScopedAppHome home;
    FakePasteboard pasteboard;
    FakeAnalyticsClient analytics;
    DetailScreen* screen = nullptr;
    NavigationController* nav = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<UIDriver> ui;
};

}  // namespace

TEST_F(ToolBaseTest, BeforeTheDataThePopoverRefusesAndSaysSoOnce)
{
    // Before the data arrives, the first tap shows the loading alert. A second tap shows nothing
    // and opens no popover.
    screen->pullDwonAction();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("稍等一下，数据正在载入中.")});
    dismissAllAlerts();
    screen->pullDwonAction();
    EXPECT_TRUE(alertTexts().isEmpty());
    EXPECT_EQ(screen->popoverController(), nullptr);

    screen->networkFinish();
    screen->pullDwonAction();
    // Once data has arrived the popover opens, listing five entries in a 100 × 180 content size. A
    // further tap closes it.
    ASSERT_NE(screen->popoverController(), nullptr);
    auto* list = dynamic_cast<ToolPopViewController*>(screen->popoverController()->contentViewController());
    ASSERT_NE(list, nullptr);
    QStringList names;
    for (const ToolItem& item : list->toolItems())
        names << item.itemName;
    EXPECT_EQ(names, (QStringList{"收藏", "分享", "设置", "纠错", "复制"}));
    EXPECT_EQ(list->contentSizeForViewInPopover(), QSizeF(100, 180));
    screen->pullDwonAction();  // again: closed
    EXPECT_EQ(screen->popoverController(), nullptr);
}

TEST_F(ToolBaseTest, ThePullDownButtonIsAddedOnceWhateverTheAppearances)
{
    ui->pump(30);
    // A push then a pop makes the screen appear again, yet it must still have exactly one right
    // bar button.
    nav->pushViewController(new ViewController(), false);
    nav->popViewControllerAnimated(false);
    ui->pump(30);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().size(), 1);
}

TEST_F(ToolBaseTest, EntriesDoTheirActions)
{
    screen->networkFinish();
    // Copy without a share text fails, with one it fills the pasteboard.
    screen->callBackWithIDType(0, ToolItem::Copy);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("复制失败")});
    dismissAllAlerts();
    screen->setShareMessage(QStringLiteral("离【1路开往西湖】最近的公交车在【东门】"));
    screen->callBackWithIDType(0, ToolItem::Copy);
    EXPECT_EQ(pasteboard.string(), screen->shareMessage());
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("已复制到剪切板")});
    dismissAllAlerts();

    screen->callBackWithIDType(0, ToolItem::Collect);
    EXPECT_EQ(screen->collects, 1);

    // No error-report screen is registered: nothing opens and the text stays.
    screen->callBackWithIDType(0, ToolItem::Error);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(screen->shareMessage(), QStringLiteral("离【1路开往西湖】最近的公交车在【东门】"));
    QString handed;
    ScreenMakers::setErrorReportScreenMaker([&](const QString& text) {
        handed = text;
        return new ViewController();
    });
    screen->callBackWithIDType(0, ToolItem::Error);
    ScreenMakers::setErrorReportScreenMaker({});
    EXPECT_EQ(handed, QStringLiteral("线路名:【1】；方向:开往西湖；所在站点为【东门】"));
    EXPECT_EQ(screen->shareMessage(), handed);
    EXPECT_NE(nav->topViewController(), screen);
}

TEST_F(ToolBaseTest, ShareSheetCountsEachChoiceAndCancelDoesNothing)
{
    screen->callBackWithIDType(0, ToolItem::Share);
    ActionSheet* sheet = screen->shareSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->numberOfButtons(), 4);
    EXPECT_EQ(sheet->buttonTitleAtIndex(3), QStringLiteral("取消"));
    // Button 3 is cancel and logs no event. Button 2 (SMS) logs one "share_message" event and sets
    // the invite text as the share message.
    screen->actionSheetClickedButtonAtIndex(sheet, 3);
    EXPECT_TRUE(analytics.events.isEmpty());
    screen->actionSheetClickedButtonAtIndex(sheet, 2);  // SMS: this desktop cannot send texts
    ASSERT_EQ(analytics.events.size(), 1);
    EXPECT_EQ(analytics.events.first().first, QStringLiteral("share_message"));
    EXPECT_TRUE(screen->shareMessage().startsWith(QStringLiteral("想知道公交开到哪个站吗")));
    // Dismisses the sheet so it does not outlive the test's window.
    sheet->dismissWithClickedButtonIndex(3, false);
}

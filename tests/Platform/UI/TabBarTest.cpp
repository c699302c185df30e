/*
 * Checks a tab bar controller through a test UI driver: how many buttons it shows, their size and
 * the bar's frame, the delegate and appearance calls a tab switch makes, refusal and selection
 * from code, navigation stacks as tabs, and a bar height set from outside. Each Page appends its
 * title with "will appear" or "did disappear" to a log it does not own, and shows a label of its
 * title plus a fixed suffix so a test can tell which page's view is on screen. The fixture logs
 * the delegate's should and did calls to heard and answers should with allow; show builds one Page
 * per title and makes the controller the window's root.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A tab that logs its appearance calls.
class Page : public ViewController {
public:
    // Not owned; it points at a list that must outlive the page, either the fixture's log or a
    // local in the gallery test.
    QStringList* log;
    Page(const QString& title, QStringList* l) : log(l) { setTitle(title); }

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        auto* label = new Label(QRectF(0, 200, 320, 30));
        // The title plus a fixed suffix gives each page text that findByText can tell apart from
        // its tab button's title.
        label->setText(title() + QStringLiteral("列表"));
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(Color::grayColor());
        view()->addSubview(label);
    }
    // Logged for the incoming page; did disappear is logged for the outgoing one, and the tests
    // check that will appear comes first.
    void viewWillAppear(bool) override { log->append(title() + " will appear"); }
    void viewDidDisappear(bool) override { log->append(title() + " did disappear"); }
};

struct TabsFixture : ::testing::Test, TabBarControllerDelegate {
    Window window;
    TabBarController* tabs = new TabBarController();
    QStringList log;
    QStringList heard;
    // The answer to should select; false keeps the current tab.
    bool allow = true;

    bool tabBarControllerShouldSelectViewController(TabBarController*, ViewController* c) override
    {
        heard.append("should " + c->title());
        return allow;
    }
    void tabBarControllerDidSelectViewController(TabBarController*, ViewController* c) override
    {
        heard.append("did " + c->title());
    }
    void show(const QStringList& titles)
    {
        QList<ViewController*> pages;
        for (const QString& t : titles)
            pages.append(new Page(t, &log));
        // The delegate is set after the pages, and then the controller becomes the root and shows
        // the first page.
        tabs->setViewControllers(pages);
        tabs->setDelegate(this);
        window.setRootViewController(tabs);
    }
};

}  // namespace

TEST_F(TabsFixture, sevenScreensShowFiveButtonsAndTheCurrentTabSendsNothing)
{
    // Seven pages; only the first five get buttons, so the sixth title appears nowhere on screen.
    show({"线路", "站点", "换乘", "收藏", "更多", "设置", "关于"});
    UIDriver ui(&window);
    ASSERT_EQ(tabs->tabBar()->buttons().size(), 5);
    EXPECT_EQ(UIDriver::textOf(tabs->tabBar()->buttons().last()), QStringLiteral("更多"));
    EXPECT_EQ(ui.findByText(QStringLiteral("设置")), nullptr);
    for (Button* b : tabs->tabBar()->buttons())
        EXPECT_DOUBLE_EQ(b->width(), 64);
    // The 49-point bar sits at the bottom of a 568-point window: 568 - 49 = 519.
    EXPECT_EQ(UIDriver::frameInWindow(tabs->tabBar()), QRectF(0, 519, 320, 49));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // Only the first page has appeared at the start.
    EXPECT_EQ(log, QStringList{"线路 will appear"});

    log.clear();
    // Tapping the current tab asks the delegate nothing and makes no appearance calls.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("线路"))));
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(log.isEmpty());

    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("换乘"))));
    // A switch first asks should and then reports did; the new page's will appear comes before the
    // old page's did disappear.
    EXPECT_EQ(heard, (QStringList{"should 换乘", "did 换乘"}));
    EXPECT_EQ(log, (QStringList{"换乘 will appear", "线路 did disappear"}));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(tabs->tabBar()->buttons()[2]->isSelected());
    EXPECT_FALSE(tabs->tabBar()->buttons()[0]->isSelected());
    // The new page's label is found and the old page's is not.
    EXPECT_NE(ui.findByText(QStringLiteral("换乘列表")), nullptr);
    EXPECT_EQ(ui.findByText(QStringLiteral("线路列表")), nullptr);
    // The selected page's view fills the window above the bar, from 0 to 519.
    EXPECT_EQ(UIDriver::frameInWindow(tabs->selectedViewController()->view()), QRectF(0, 0, 320, 519));
}

TEST_F(TabsFixture, delegateMayRefuseAndCodeSelectsSilently)
{
    show({"线路", "站点", "换乘"});
    UIDriver ui(&window);
    // With refusal on, the delegate is asked and the selection stays at the first tab.
    allow = false;
    ui.tap(ui.findByText(QStringLiteral("站点")));
    EXPECT_EQ(heard, QStringList{"should 站点"});
    EXPECT_EQ(tabs->selectedIndex(), 0);

    heard.clear();
    // setSelectedIndex calls no delegate method, and index 9, past the three pages, leaves the
    // selection at 1.
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(9);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The window's top view controller is the selected page.
    EXPECT_EQ(window.topViewController()->title(), QStringLiteral("站点"));
    // Every page knows its tab bar controller, even one that was never shown.
    EXPECT_EQ(tabs->viewControllers()[2]->tabBarController(), tabs);

    // A tab may be a navigation stack; its screens know the tab bar controller.
    auto* inner = new Page(QStringLiteral("详情"), &log);
    auto* nav = NavigationController::initWithRootViewController(inner);
    // The button title comes from the navigation controller's item, not from the inner page.
    nav->tabBarItem()->setTitle(QStringLiteral("导航"));
    // Replaces the pages; pump lets the new bar lay out before its button is looked up.
    tabs->setViewControllers({nav, new Page(QStringLiteral("其他"), &log)});
    ui.pump();
    EXPECT_EQ(inner->tabBarController(), tabs);
    EXPECT_NE(ui.findByText(QStringLiteral("导航")), nullptr);
    // The window's top view controller reaches through the navigation stack to its top screen.
    EXPECT_EQ(window.topViewController(), inner);
}

// A screen that draws its own, lower tab buttons gives the bar their height: it holds through
// every layout, while the screens keep the area above the bar's usual place.
TEST_F(TabsFixture, aBarHeightAScreenGivesHoldsThroughLayouts)
{
    show({"线路", "站点"});
    UIDriver ui(&window);
    // Only the height of this frame is kept; layout moves the bar back to the bottom.
    tabs->tabBar()->setFrame(QRectF(0, 0, 320, 40));
    tabs->view()->setNeedsLayout();
    ui.pump();
    // 568 - 40 = 528: the bar sits at the bottom with the given height.
    EXPECT_EQ(UIDriver::frameInWindow(tabs->tabBar()), QRectF(0, 528, 320, 40));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("站点"))));
    // Another layout after a tab switch still keeps the 40-point height.
    tabs->view()->setNeedsLayout();
    ui.pump();
    EXPECT_EQ(tabs->tabBar()->height(), 40);
    // The page still ends at 519, where a 49-point bar would start, leaving 9 points above the
    // 40-point bar at 528.
    EXPECT_EQ(UIDriver::frameInWindow(tabs->selectedViewController()->view()), QRectF(0, 0, 320, 519));
}

TEST(GalleryTabBar, Picture)
{
    Window window;
    auto* tabs = new TabBarController();
    QStringList log;
    QList<ViewController*> pages;
    const QStringList titles{"线路", "站点", "换乘", "收藏", "更多"};
    const QStringList icons{"barbutton_maplist_icon_normal", "barbutton_map_icon_normal",
                            "barbutton_refresh_icon_normal", "icon_collection_n", "icon_more_n"};
    // Each tab is a navigation stack with a tinted bar; the page and its navigation controller get
    // the same image, and the button title comes from the navigation controller's item.
    for (int i = 0; i < titles.size(); ++i) {
        auto* page = new Page(titles[i], &log);
        page->tabBarItem()->setImage(Image::named(icons[i]));
        auto* nav = NavigationController::initWithRootViewController(page);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        nav->tabBarItem()->setTitle(titles[i]);
        nav->tabBarItem()->setImage(Image::named(icons[i]));
        pages.append(nav);
    }
    tabs->setViewControllers(pages);
    tabs->tabBar()->setTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
    window.setRootViewController(tabs);
    UIDriver ui(&window);
    // Selects the third tab, so the picture shows a selected button other than the first.
    ui.tap(ui.findByText(QStringLiteral("换乘")));
    ui.saveScreenshot(QStringLiteral("tab_bar"));
}

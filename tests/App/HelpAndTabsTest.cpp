/*
 * Tests the rider-facing help guide, the portrait-only navigation controller and the custom tab
 * bar, driving real widgets in a Window through UIDriver. HelpFixture presents the guide over a
 * plain presenter in SetUp, so each test starts with the guide laid out on a 320 by 568 screen.
 * UIDriver's pump, drag and tap calls advance the event loop between steps, and the checks then
 * read the pager offset, the page control and the close button's frame.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Classes/App/CustomTabBar.h"
#include "Classes/App/HelpViewController.h"
#include "Classes/App/PortraitNavgationViewController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

// pageImageNames picks a picture set from the screen's pixel size. 640x1136 gets the "-568@2x" set
// and 640x960 the plain set, four pages each. Every name in both sets must load through
// Image::named.
TEST(HelpViewController, picturesFollowTheScreenSize)
{
    EXPECT_EQ(HelpViewController::pageImageNames(QSize(640, 1136)),
              (QStringList{"imgv_help-568@2x_0.png", "imgv_help-568@2x_1.png", "imgv_help-568@2x_2.png",
                           "imgv_help-568@2x_3.png"}));
    EXPECT_EQ(HelpViewController::pageImageNames(QSize(640, 960)),
              (QStringList{"imgv_help_0.png", "imgv_help_1.png", "imgv_help_2.png", "imgv_help_3.png"}));
    // 750x1334 also gets the plain set, checked here through its first name only.
    EXPECT_EQ(HelpViewController::pageImageNames(QSize(750, 1334)).first(), QStringLiteral("imgv_help_0.png"));
    for (const QString& name : HelpViewController::pageImageNames(QSize(640, 1136)))
        EXPECT_FALSE(Image::named(name).isNull()) << name.toStdString();
    for (const QString& name : HelpViewController::pageImageNames(QSize(640, 960)))
        EXPECT_FALSE(Image::named(name).isNull()) << name.toStdString();
}

namespace {

// The guide presented over a plain screen, as the More menu presents it.
struct HelpFixture : ::testing::Test {
    TestSupport::ScopedAppHome home;
    Window window;
    ViewController* presenter = new ViewController();
    // Held in a QPointer so that the last test can tell when the guide has been destroyed after
    // dismissal.
    QPointer<HelpViewController> help = HelpViewController::initWithNeedDismiss(true);

    void SetUp() override
    {
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
        presenter->presentViewController(help, false);
    }
    // A rider's swipe from right to left across the page.
    static void swipeLeft(UIDriver& ui)
    {
        // Drags 200 points left from x 260 in 8 steps, which is more than half of a 320-wide page,
        // then pumps so the paging can settle.
        ui.dragFrom(QPointF(260, 300), QPointF(-200, 0), 8);
        ui.pump(50);
    }
};

}  // namespace

TEST_F(HelpFixture, closeButtonComesOnlyAfterASwipeSettlesOnTheLastPage)
{
    UIDriver ui(&window);
    ui.pump();
    Button* close = help->dismissBtn();
    PageControl* pages = help->pageCtrl();
    ScrollView* pager = help->helpScrollView();
    EXPECT_EQ(help->title(), QStringLiteral("使用帮助"));
    // Four 320-wide pages make 1280 of content. The close button starts at y 568, the bottom edge
    // of a 568-high screen, so it is out of view.
    EXPECT_EQ(pager->contentSize(), QSizeF(1280, 568));
    EXPECT_DOUBLE_EQ(close->y(), 568);

    // The page control alone moves the pages but never brings the button.
    for (int i = 0; i < 3; ++i)
        ui.tapAt(UIDriver::frameInWindow(pages).center() + QPointF(40, 0));
    ui.pump(50);
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x(), 960);
    EXPECT_DOUBLE_EQ(close->y(), 568);

    // Both pager and control are reset directly, without a gesture, so the swipes below start from
    // the first page.
    pager->setContentOffset(QPointF(0, 0));
    pages->setCurrentPage(0);
    for (int page = 1; page <= 3; ++page) {
        swipeLeft(ui);
        EXPECT_EQ(pages->currentPage(), page);
        EXPECT_DOUBLE_EQ(pager->contentOffset().x(), page * 320.0);
        // Only the swipe that lands on page 3 raises the button, to 568 − 50 − 44 = 474. Pages 1
        // and 2 leave it at 568.
        EXPECT_DOUBLE_EQ(close->y(), page == 3 ? 568 - 50 - 44 : 568) << page;
    }
    // Swiping back keeps the button up.
    ui.dragFrom(QPointF(60, 300), QPointF(200, 0), 8);
    ui.pump(50);
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_DOUBLE_EQ(close->y(), 568 - 50 - 44);

    swipeLeft(ui);
    ASSERT_TRUE(ui.tap(close));
    // The guide counts as dismissed once the QPointer reads null, meaning the object was
    // destroyed. After that the presenter has nothing presented.
    ASSERT_TRUE(ui.pumpUntil([&] { return help.isNull(); }));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}


namespace {

// Reuses the help fixture only to save screenshots of the first and last pages. It makes no
// assertions.
struct GalleryHelpPager : HelpFixture {};

}  // namespace

TEST_F(GalleryHelpPager, FirstAndLastPage)
{
    UIDriver ui(&window);
    ui.pump(50);
    ui.saveScreenshot(QStringLiteral("help_pager_first_page"));
    for (int i = 0; i < 3; ++i)
        swipeLeft(ui);
    ui.pump(50);
    ui.saveScreenshot(QStringLiteral("help_pager_last_page"));
}

TEST(PortraitNavgationViewController, neverRotates)
{
    auto* nav = PortraitNavgationViewController::initWithRootViewController(new ViewController());
    EXPECT_FALSE(nav->shouldAutorotate());
    // The root controller passed in is the stack's single entry.
    EXPECT_EQ(nav->viewControllers().size(), 1);
    delete nav;
}

namespace {

// Counts keyword callbacks from the tab bar. Each one must carry a null string.
class TabListener : public QObject, public CallBackDelegate {
public:
    int keywords = 0;
    void callBackWithKeyWord(const QString& keyWord) override
    {
        EXPECT_TRUE(keyWord.isNull());
        ++keywords;
    }
};

}  // namespace

TEST(CustomTabBar, atMostFiveButtonsAndTheCurrentTabSendsNothing)
{
    TestSupport::ScopedAppHome home;
    Window window;
    auto* tabs = new CustomTabBar();
    TabListener listener;
    tabs->callBackDelegate = &listener;
    QList<ViewController*> screens;
    // Seven screens are given, but the bar shows five buttons, the last of them titled "换乘" at
    // index 4.
    for (const char* title : {"常用地点", "站➛站", "线路", "附近", "换乘", "地图", "更多"}) {
        auto* screen = new ViewController();
        screen->setTitle(QString::fromUtf8(title));
        screens.append(screen);
    }
    tabs->setViewControllers(screens);
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    // Builds the buttons. Building selects the first tab, which fires the one callback counted
    // below.
    tabs->customTabBar();
    ui.pump();

    const QList<Button*> buttons = tabs->buttons();
    ASSERT_EQ(buttons.size(), 5);
    // Buttons are 64 wide: index 1 sits at x 64, and five of them span 5 × 64 = 320.
    EXPECT_DOUBLE_EQ(buttons[1]->x(), 64);
    EXPECT_DOUBLE_EQ(buttons[4]->width(), 64);
    EXPECT_EQ(buttons[4]->currentTitle(), QStringLiteral("换乘"));
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(listener.keywords, 1);  // the first tab is chosen as the bar is built
    EXPECT_EQ(tabs->currentSelectedIndex(), 0);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_EQ(buttons[0]->titleLabel()->font(), Font::systemFontOfSize(17));

    // Tapping the tab that is already current sends no callback.
    ASSERT_TRUE(ui.tap(buttons[0]));
    EXPECT_EQ(listener.keywords, 1);

    ASSERT_TRUE(ui.tap(buttons[2]));
    EXPECT_EQ(listener.keywords, 2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_FALSE(buttons[0]->isSelected());
    // The selected title uses the 17-point system font. A deselected one drops back to 15.
    EXPECT_EQ(buttons[0]->titleLabel()->font(), Font::systemFontOfSize(15));
    // The sliding background follows the selected button's left edge and bottom. slideBgFrame
    // reports the same rectangle.
    const QRectF focus = tabs->slideBg()->frame();
    EXPECT_DOUBLE_EQ(focus.x(), buttons[2]->x());
    EXPECT_DOUBLE_EQ(focus.bottom(), buttons[2]->frame().bottom());
    EXPECT_EQ(tabs->slideBgFrame(), focus);
}

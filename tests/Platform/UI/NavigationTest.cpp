/*
 * Drives a navigation stack of LoggingScreen controllers and checks the order of lifecycle calls
 * on push, pop, pop-to-root, replacing the stack and modal presentation. It also checks view
 * frames under a shown or hidden bar and the placement of right bar items. Each screen appends
 * name:event to one list owned by the fixture, and its destructor appends name:teardown, so each
 * expected list records both the appearance calls and when a screen taken off is destroyed. Tests
 * that wait for a teardown hold the screen in a QPointer and pump until it is null.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A screen that writes its lifecycle calls into a shared log.
class LoggingScreen : public ViewController {
public:
    // The name is also the title. _log is borrowed and must outlive the screen, since the
    // destructor writes to it.
    LoggingScreen(QString name, QStringList* log) : _name(std::move(name)), _log(log) { setTitle(_name); }
    ~LoggingScreen() override { _log->append(_name + ":teardown"); }

protected:
    void viewDidLoad() override
    {
        _log->append(_name + ":didLoad");
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        auto* label = new Label(QRectF(20, 20, 280, 30));
        label->setText(_name + QStringLiteral(" 的内容"));
        view()->addSubview(label);
        auto* next = new Button(QRectF(20, 80, 280, 44));
        next->setTitle(QStringLiteral("下一页"));
        next->setBackgroundImage(Image::named(QStringLiteral("bg_search_n")).resizableImageWithCapInsets({5, 5, 5, 5}));
        next->setTitleColor(Color::fromHex(QStringLiteral("#40b5eb")));
        next->setTag(7);
        // Tapping this button runs openNext, which is how the first test pushes a second screen.
        next->addTarget(this, &LoggingScreen::openNext, ControlEventTouchUpInside);
        view()->addSubview(next);
    }
    void viewWillAppear(bool) override { _log->append(_name + ":willAppear"); }
    void viewDidAppear(bool) override { _log->append(_name + ":didAppear"); }
    void viewWillDisappear(bool) override { _log->append(_name + ":willDisappear"); }
    void viewDidDisappear(bool) override { _log->append(_name + ":didDisappear"); }

private:
    // Each push makes a screen named after this one plus "+" and sharing the same log, so A pushes
    // A+ and A+ would push A++.
    void openNext() { navigationController()->pushViewController(new LoggingScreen(_name + "+", _log), true); }

    QString _name;
    QStringList* _log;
};

struct NavigationFixture : ::testing::Test {
    // Declared before window, so it is destroyed after it; any teardown that runs while the window
    // goes still writes into a live list.
    QStringList log;
    Window window;
    NavigationController* nav = nullptr;
    LoggingScreen* root = nullptr;

    void SetUp() override
    {
        // The root is not loaded here: the first test finds A's didLoad and appearance in the log
        // only once its UIDriver has been made.
        root = new LoggingScreen(QStringLiteral("A"), &log);
        nav = NavigationController::initWithRootViewController(root);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
    }
};

}  // namespace

TEST_F(NavigationFixture, pushAndPopCallTheLifecycleInThePhonesOrder)
{
    UIDriver ui(&window);
    EXPECT_EQ(log, (QStringList{"A:didLoad", "A:willAppear", "A:didAppear"}));
    log.clear();

    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("下一页"))));
    // On a push the new screen loads first. The two screens' will-calls and did-calls then
    // interleave, with the leaving screen before the arriving one in each pair.
    EXPECT_EQ(log, (QStringList{"A+:didLoad", "A:willDisappear", "A+:willAppear", "A:didDisappear", "A+:didAppear"}));
    ASSERT_EQ(nav->viewControllers().size(), 2);
    QPointer<ViewController> second = nav->topViewController();
    // The pushed view starts below the 64-point bar: 568 − 64 = 504 points high in a 320 × 568
    // window.
    EXPECT_EQ(second->view()->frame(), QRectF(0, 64, 320, 504));
    EXPECT_NE(nav->navigationBar()->backButton(), nullptr);
    EXPECT_FALSE(nav->navigationBar()->backButton()->isHidden());
    ui.saveScreenshot(QStringLiteral("navigation_pushed"));
    log.clear();

    // The bar's back button pops; the popped screen is torn down after its viewDidDisappear.
    ASSERT_TRUE(ui.tap(nav->navigationBar()->backButton()));
    // The popped screen is deleted later than the pop itself; the QPointer turns null when it
    // goes, and that is when its teardown reaches the log.
    ui.pumpUntil([&] { return second.isNull(); });
    EXPECT_EQ(log, (QStringList{"A+:willDisappear", "A:willAppear", "A+:didDisappear", "A:didAppear", "A+:teardown"}));
    EXPECT_TRUE(nav->navigationBar()->backButton()->isHidden());
}

TEST_F(NavigationFixture, popToRootAndSetViewControllersDropTheScreensTakenOff)
{
    UIDriver ui(&window);
    auto* b = new LoggingScreen(QStringLiteral("B"), &log);
    auto* c = new LoggingScreen(QStringLiteral("C"), &log);
    nav->pushViewController(b, false);
    nav->pushViewController(c, true);
    ASSERT_EQ(nav->viewControllers(), (QList<ViewController*>{root, b, c}));
    log.clear();

    const QList<ViewController*> popped = nav->popToRootViewControllerAnimated(true);
    // popToRoot returns the removed screens in stack order, bottom first.
    EXPECT_EQ(popped, (QList<ViewController*>{b, c}));
    ui.pump();
    // Only the visible screen hears that it goes; the one below it never appeared again.
    EXPECT_EQ(
        log,
        (QStringList{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear", "B:teardown", "C:teardown"}));
    log.clear();

    auto* d = new LoggingScreen(QStringLiteral("D"), &log);
    // Replacing the stack without animation logs everything at once, with no pump: D loads, then A
    // leaves and D arrives in the interleaved order.
    nav->setViewControllers({root, d}, false);
    EXPECT_EQ(nav->topViewController(), d);
    EXPECT_EQ(log, (QStringList{"D:didLoad", "A:willDisappear", "D:willAppear", "A:didDisappear", "D:didAppear"}));
}

TEST_F(NavigationFixture, barItemsAndHiddenBar)
{
    UIDriver ui(&window);
    int taps = 0;
    // Each item's action adds a different amount, so a total of 11 shows that each tap reached its
    // own item exactly once.
    auto* right1 = BarButtonItem::initWithTitle(QStringLiteral("收藏"), [&] { ++taps; });
    auto* right2 = BarButtonItem::initWithTitle(QStringLiteral("设置"), [&] { taps += 10; });
    root->navigationItem()->setRightBarButtonItems({right1, right2});
    ui.pump();
    // The first item is the rightmost.
    EXPECT_GT(UIDriver::frameInWindow(right1->customView()).x(), UIDriver::frameInWindow(right2->customView()).x());
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("设置"))));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("收藏"))));
    EXPECT_EQ(taps, 11);

    nav->setNavigationBarHidden(true);
    // With the bar hidden, the root view takes the whole 568-point height from y = 0, and the
    // bar's items can no longer be found.
    EXPECT_EQ(root->view()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(ui.findByText(QStringLiteral("收藏")), nullptr);
    nav->setNavigationBarHidden(false);
    EXPECT_EQ(root->view()->frame(), QRectF(0, 64, 320, 504));
}

TEST_F(NavigationFixture, modalPresentationCoversAndDismissRestores)
{
    UIDriver ui(&window);
    log.clear();
    auto* modal = new LoggingScreen(QStringLiteral("M"), &log);
    auto* modalNav = NavigationController::initWithRootViewController(modal);
    bool presented = false;
    // The completion is expected to have run by the time this call returns, even though animated
    // is true.
    root->presentViewController(modalNav, true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(log, (QStringList{"M:didLoad", "A:willDisappear", "M:willAppear", "A:didDisappear", "M:didAppear"}));
    EXPECT_EQ(root->presentedViewController(), modalNav);
    log.clear();

    bool dismissed = false;
    QPointer<ViewController> guard(modalNav);
    // Dismiss is sent to the root of the presented navigation controller, and afterwards that
    // controller is no longer presented; the QPointer on modalNav shows when it is deleted.
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    ui.pumpUntil([&] { return guard.isNull(); });
    // M's calls appear because it is the presented stack's visible screen; its teardown is in the
    // log once modalNav has gone.
    EXPECT_EQ(log, (QStringList{"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear", "M:teardown"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

/*
 * Checks that a screen's view already has the size it will be shown at when viewDidLoad runs, over
 * eight ways of showing it. SizedScreen records its bounds and places a footer button from its
 * height as it loads, and can hide the navigation bar while it shows. Each Placement shows a fresh
 * screen from a new window's navigation stack and names the expected size. The test pumps the UI
 * until transitions settle, then checks the loaded size, the current size, and that the footer
 * lies inside the window and can be hit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A screen laid out as the app's screens are: a bottom button placed from the view's height as
// it loads. It hides the bar while it shows when asked to, as the search screens do.
class SizedScreen : public ViewController {
public:
    explicit SizedScreen(bool hidesBar = false) : _hidesBar(hidesBar) {}
    bool prefersNavigationBarHidden() const override { return _hidesBar; }

    // Bounds size taken in viewDidLoad, so it records the size at load even if layout changes it
    // later.
    QSizeF loadedSize;
    Button* footer = nullptr;
    // Runs last in viewDidLoad, after the footer is placed; the child placement uses it to embed a
    // child during the parent's load.
    std::function<void(SizedScreen*)> onLoad;

protected:
    void viewDidLoad() override
    {
        loadedSize = view()->bounds().size();
        // A 44-high footer placed from the loaded height: for a 504-high view its top is at 460,
        // so a view that loaded taller than it is shown puts the footer below the window.
        footer = new Button(QRectF(0, view()->height() - 44, view()->width(), 44));
        footer->setTitle(QStringLiteral("底部"));
        view()->addSubview(footer);
        if (onLoad)
            onLoad(this);
    }
    void viewWillAppear(bool animated) override
    {
        // Hides the bar as the screen starts to appear, in step with the transition's animation;
        // with no navigation controller nothing changes.
        if (_hidesBar)
            if (NavigationController* nav = navigationController())
                nav->setNavigationBarHidden(true, animated);
    }
    void viewWillDisappear(bool animated) override
    {
        // Shows the bar again as the screen leaves, so the screen below gets it back.
        if (_hidesBar)
            if (NavigationController* nav = navigationController())
                nav->setNavigationBarHidden(false, animated);
    }

private:
    bool _hidesBar;
};

struct Placement {
    const char* name;
    // Shows `screen` from the window's stack; answers the screen whose size is checked.
    std::function<SizedScreen*(NavigationController* nav, SizedScreen* screen)> show;
    // Size expected both at load and after the transition settles.
    QSizeF shown;
};

const double kW = 320;
// 568 - 64 = 504, the height expected wherever the bar stays visible.
const double kBelowBar = 568 - 64;

const Placement kPlacements[] = {
    {"pushed under the bar",
     [](NavigationController* nav, SizedScreen* s) {
         nav->pushViewController(s, true);
         return s;
     },
     {kW, kBelowBar}},
    {"pushed from a screen that hid the bar",
     [](NavigationController* nav, SizedScreen* s) {
         // The screen on top hides the bar, yet s, which keeps the bar, must still load at 504.
         nav->pushViewController(new SizedScreen(true), false);
         nav->pushViewController(s, true);
         return s;
     },
     {kW, kBelowBar}},
    {"hiding the bar itself",
     [](NavigationController* nav, SizedScreen* unused) {
         // The given screen keeps the bar, so it is replaced by one that hides it; that one gets
         // the full 568.
         delete unused;
         auto* s = new SizedScreen(true);
         nav->pushViewController(s, true);
         return s;
     },
     {kW, 568}},
    {"loaded by its maker before the push",
     [](NavigationController* nav, SizedScreen* s) {
         // Calling view() loads the screen before it is in any stack; its size must still match
         // after the push.
         s->view();
         nav->pushViewController(s, true);
         return s;
     },
     {kW, kBelowBar}},
    {"presented alone",
     [](NavigationController* nav, SizedScreen* s) {
         nav->topViewController()->presentViewController(s, true);
         return s;
     },
     {kW, 568}},
    {"root of a presented stack",
     [](NavigationController* nav, SizedScreen* s) {
         // The new stack brings its own bar, so the screen gets 504.
         nav->topViewController()->presentViewController(NavigationController::initWithRootViewController(s), true);
         return s;
     },
     {kW, kBelowBar}},
    {"tab of a presented tab bar",
     [](NavigationController* nav, SizedScreen* s) {
         auto* tabs = new TabBarController();
         tabs->setViewControllers({s, new ViewController()});
         nav->topViewController()->presentViewController(tabs, true);
         return s;
     },
     {kW, 568 - TabBar::kHeight}},
    {"child of a pushed screen",
     [](NavigationController* nav, SizedScreen* unused) {
         delete unused;
         auto* parent = new SizedScreen();
         auto* child = new SizedScreen();
         // The child takes the parent's bounds during the parent's load, so its loaded size is the
         // parent's; the child is the one checked.
         parent->onLoad = [child](SizedScreen* p) {
             p->addChildViewController(child);
             child->view()->setFrame(p->view()->bounds());
             p->view()->addSubview(child->view());
         };
         nav->pushViewController(parent, true);
         return child;
     },
     {kW, kBelowBar}},
};

}  // namespace

// A screen lays its views out for the size it is shown at: what it places from the view's
// height in viewDidLoad lies inside the window wherever the screen goes.
TEST(ViewSizing, aScreenLoadsAtTheSizeItIsShownAt)
{
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        Window window;
        // A new window and stack for each placement, so no bar state carries over.
        auto* nav = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        UIDriver ui(&window);
        SizedScreen* screen = p.show(nav, new SizedScreen());
        ui.pump(600);
        EXPECT_EQ(screen->loadedSize, p.shown);
        EXPECT_EQ(screen->view()->bounds().size(), p.shown);
        const QRectF footer = UIDriver::frameInWindow(screen->footer);
        EXPECT_TRUE(window.bounds().contains(footer)) << "bottom at " << footer.bottom();
        EXPECT_TRUE(ui.isHittable(screen->footer));
    }
}

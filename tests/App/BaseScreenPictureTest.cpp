#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include "Classes/App/BaseMoreViewController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/App/BaseScreenSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// A line screen as the base draws it: back button, tappable title, the settings and favourite
// buttons, and the loading box; and a drawer screen, whose button goes nowhere.
TEST(BaseScreenPictureTest, BarButtonsTitleAndLoadingBox)
{
    TestSupport::ScopedAppHome home;
    QStringList log;
    Window window;
    auto* root = new SampleScreen(QStringLiteral("A"), &log);
    auto* nav = NavigationController::initWithRootViewController(root);
    window.setRootViewController(nav);
    UIDriver ui(&window);

    auto* screen = new SampleScreen(QStringLiteral("B"), &log);
    nav->pushViewController(screen, true);
    screen->setTitleViewWithTitleText(QStringLiteral("K1路"));
    screen->setUpBarButtonWithType(BarButtonKindSettingAndCollect, &SampleScreen::setting, &SampleScreen::collect);
    screen->changeCollectImg(true);
    screen->setUpLoadingViewWithText();
    ui.pump(20);
    const QString path = ui.saveScreenshot(QStringLiteral("base_screen_bar_title_loading"));
    EXPECT_TRUE(QFileInfo::exists(path));

    // The bar is the app's blue and the view the base grey.
    const QImage shot = ui.snapshot();
    EXPECT_EQ(QColor(shot.pixel(2 * 60, 2 * 40)), QColor(0x42, 0xb7, 0xea));
    EXPECT_EQ(QColor(shot.pixel(2 * 20, 2 * 500)), QColor(241, 241, 241));

    auto* more = new BaseMoreViewController();
    nav->pushViewController(more, false);
    BarButtonItem* left = more->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(UIDriver::imageNameOf(left->customView()), QStringLiteral("icon_more_n"));
    ASSERT_TRUE(ui.tap(left->customView()));
    ui.pump(20);
    EXPECT_EQ(nav->topViewController(), more);
    more->setUpPPRevealSide();
    more->cancelPPRevealSide();
    ui.saveScreenshot(QStringLiteral("base_screen_drawer_button"));
}

}  // namespace

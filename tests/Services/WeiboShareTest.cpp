#include <gtest/gtest.h>

#include "Classes/Services/SinaWeiboShareViewController.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

struct WeiboShareTest : ::testing::Test {
    TestSupport::ScopedAppHome home;
    Window window;
    NavigationController* root = nullptr;
    NavigationController* sheet = nullptr;
    SinaWeiboShareViewController* screen = nullptr;

    UIDriver& present(const QString& text)
    {
        root = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(root);
        screen = new SinaWeiboShareViewController();
        screen->postStatusText = text;
        sheet = NavigationController::initWithRootViewController(screen);
        root->presentViewController(sheet, false);
        ui = std::make_unique<UIDriver>(&window);
        ui->pump(50);
        return *ui;
    }
    std::unique_ptr<UIDriver> ui;
};

TEST_F(WeiboShareTest, WithoutAClientOnlyTheLogInButtonShowsAndDoesNothing)
{
    UIDriver& ui = present(QStringLiteral("分享"));
    EXPECT_EQ(screen->content()->text(), QStringLiteral("分享"));
    EXPECT_EQ(screen->sinaweibo(), nullptr);
    screen->loginAction();
    ui.pump(50);
    EXPECT_EQ(root->presentedViewController(), sheet);
}

TEST_F(WeiboShareTest, LengthLimitIs140UnitsAndASecondShareDoesNothing)
{
    UIDriver& ui = present(QString(141, QLatin1Char('x')));
    screen->shareAction();
    ui.pump(50);
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), QStringLiteral("分享文字过长,无法发表微博"));
    EXPECT_FALSE(screen->sharingWeibo);
    ui.tap(AlertView::visibleAlertViews().first()->buttons().value(0));
    ui.pump(50);
    EXPECT_EQ(root->presentedViewController(), sheet);

    screen->content()->setText(QString(140, QChar(0x5fae)));
    screen->shareAction();
    EXPECT_TRUE(screen->sharingWeibo);
    screen->shareAction();  // handed over already: nothing
    ASSERT_TRUE(ui.pumpUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST(GalleryWeiboShare, Picture)
{
    TestSupport::ScopedAppHome home;
    Window window;
    auto* screen = new SinaWeiboShareViewController();
    screen->postStatusText = QStringLiteral("我正在使用嵘洲公交查询实时公交，推荐给你！");
    auto* root = NavigationController::initWithRootViewController(new ViewController());
    window.setRootViewController(root);
    root->presentViewController(NavigationController::initWithRootViewController(screen), false);
    UIDriver ui(&window);
    ui.pump(100);
    ui.saveScreenshot(QStringLiteral("weibo_share"));
}

}  // namespace

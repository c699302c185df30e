#include <gtest/gtest.h>

#include "Classes/App/BarButtonKind.h"
#include "Classes/Services/SinaWeiboShareViewController.h"
#include "Platform/Share/testing/FakeMicroblogClient.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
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

    UIDriver& present(const QString& text, MicroblogClient* client = nullptr)
    {
        root = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(root);
        screen = new SinaWeiboShareViewController();
        screen->postStatusText = text;
        screen->setSinaweibo(client);
        sheet = NavigationController::initWithRootViewController(screen);
        root->presentViewController(sheet, false);
        ui = std::make_unique<UIDriver>(&window);
        ui->pump(50);
        return *ui;
    }
    // The image of the bar's right button: which kind the screen put there.
    QString rightButtonImage() const
    {
        BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        auto* button = item ? qobject_cast<Button*>(item->customView()) : nullptr;
        return button ? button->imageForState(ControlStateNormal).name() : QString();
    }
    static QString imageOfKind(int kind) { return Image::named(barButtonImagesForKind(kind).normal).name(); }
    std::unique_ptr<UIDriver> ui;
};

TEST_F(WeiboShareTest, WithoutAClientOnlyTheLogInButtonShowsAndDoesNothing)
{
    UIDriver& ui = present(QStringLiteral("分享"));
    EXPECT_EQ(screen->content()->text(), QStringLiteral("分享"));
    EXPECT_FALSE(screen->sinaweibo()->isLoggedIn());
    EXPECT_EQ(rightButtonImage(), imageOfKind(BarButtonKindLogin));
    screen->loginAction();
    ui.pump(50);
    EXPECT_EQ(root->presentedViewController(), sheet);

    // The editor's tools do nothing; a tool button sits left of and below its point.
    screen->topicAction();
    screen->alteAction();
    screen->photoAction();
    Button* tool = screen->addButonWithX(100, 40, QStringLiteral("pop_share_icon.png"),
                                         &SinaWeiboShareViewController::topicAction);
    EXPECT_EQ(tool->frame(), QRectF(75, 45, 20, 20));
    EXPECT_EQ(tool->superview(), screen->view());
    ui.tap(tool);
    EXPECT_EQ(root->presentedViewController(), sheet);
}

TEST_F(WeiboShareTest, ALoggedInClientGetsTheStatusWithThePictureAndTheScreenCloses)
{
    FakeMicroblogClient client;
    UIDriver& ui = present(QStringLiteral("分享"), &client);
    EXPECT_EQ(rightButtonImage(), imageOfKind(BarButtonKindLogin));
    screen->loginAction();
    EXPECT_EQ(client.logIns, 1);
    client.loggedIn = true;
    screen->setButtons();  // what the application delegate sends after a log-in
    EXPECT_EQ(rightButtonImage(), imageOfKind(BarButtonKindShare));

    screen->content()->setText(QString(140, QChar(0x5fae)));
    screen->shareAction();
    screen->shareAction();  // handed over already: nothing
    ASSERT_EQ(client.requests.size(), 1);
    EXPECT_EQ(client.requests[0].url, QStringLiteral("statuses/upload.json"));
    EXPECT_EQ(client.requests[0].httpMethod, QStringLiteral("POST"));
    EXPECT_EQ(client.requests[0].params.value(QStringLiteral("status")).toString(), QString(140, QChar(0x5fae)));
    EXPECT_EQ(client.requests[0].params.value(QStringLiteral("pic")).toString(),
              QStringLiteral("weibo_share_photo.png"));
    ASSERT_TRUE(ui.pumpUntil([&] { return root->presentedViewController() == nullptr; }));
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

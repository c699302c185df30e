/*
 * Tests the microblog share screen at three levels: alone with an optional fake client, opened
 * from a menu's share sheet on a service-screen stack, and inside the launched app with a fake
 * client handed to the app delegate. WeiboShareTest presents the screen modally over an empty root
 * and reads which bar button it shows. The other fixtures reach it through taps on the menu and
 * then inspect the presented navigation stack. The in-app test follows one share from log-in,
 * through the stored grant and the upload request, to the delegate's handling of the service's
 * answers and log-out. The fake client records log-ins, requests and opened URLs, and the tests
 * play its callbacks into the delegate by hand.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "Classes/App/BarButtonKind.h"
#include "Classes/App/MicroblogAuthStore.h"
#include "Classes/App/PortraitNavgationViewController.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/Services/AppScreens.h"
#include "Classes/Services/MoreViewController.h"
#include "Classes/Services/SinaWeiboShareViewController.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Share/testing/FakeMicroblogClient.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Services/AppScreensLaunchFixture.h"
#include "tests/Services/ServiceScreenFixture.h"
#include "tests/support/TestSupport.h"

namespace {

struct WeiboShareTest : ::testing::Test {
    // Members are destroyed in reverse order, so the driver declared last goes first, then the
    // window, then the app home.
    TestSupport::ScopedAppHome home;
    Window window;
    NavigationController* root = nullptr;
    NavigationController* sheet = nullptr;
    SinaWeiboShareViewController* screen = nullptr;

    // Presents the share screen as a modal sheet over an empty root stack and returns a driver for
    // the window. client may be null, which is how the no-client tests run. The short pump lets
    // the presentation and the bar buttons settle before any check.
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
        // Yields an empty string when there is no right item or its view is not a Button, so a
        // missing button fails the comparison instead of crashing.
        BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        auto* button = item ? qobject_cast<Button*>(item->customView()) : nullptr;
        return button ? button->imageForState(ControlStateNormal).name() : QString();
    }
    // Maps a bar button kind to the image name the screen would give it, so tests compare images
    // rather than button objects.
    static QString imageOfKind(int kind) { return Image::named(barButtonImagesForKind(kind).normal).name(); }
    std::unique_ptr<UIDriver> ui;
};

TEST_F(WeiboShareTest, WithoutAClientOnlyTheLogInButtonShowsAndDoesNothing)
{
    UIDriver& ui = present(QStringLiteral("分享"));
    EXPECT_EQ(screen->content()->text(), QStringLiteral("分享"));
    // sinaweibo() is non-null even when no client was passed, and it reports being logged out.
    EXPECT_FALSE(screen->sinaweibo()->isLoggedIn());
    EXPECT_EQ(rightButtonImage(), imageOfKind(BarButtonKindLogin));
    screen->loginAction();
    ui.pump(50);
    // The log-in action opens nothing over the sheet; it stays the presented controller.
    EXPECT_EQ(root->presentedViewController(), sheet);

    // The editor's tools do nothing; a tool button sits left of and below its point.
    screen->topicAction();
    screen->alteAction();
    screen->photoAction();
    Button* tool = screen->addButonWithX(100, 40, QStringLiteral("pop_share_icon.png"),
                                         &SinaWeiboShareViewController::topicAction);
    // For the point (100, 40) the button sits at x 100 − 25 = 75 and y 40 + 5 = 45, 20 by 20, on
    // the screen's own view.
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
    // The fake only counts the log-in; the test sets loggedIn itself and then refreshes the bar.
    EXPECT_EQ(client.logIns, 1);
    client.loggedIn = true;
    screen->setButtons();  // what the application delegate sends after a log-in
    EXPECT_EQ(rightButtonImage(), imageOfKind(BarButtonKindShare));

    // 140 copies of one CJK character sit exactly at the limit, so the share goes ahead.
    screen->content()->setText(QString(140, QChar(0x5fae)));
    screen->shareAction();
    screen->shareAction();  // handed over already: nothing
    // Two calls produce one request: an upload carrying the text as status and the bundled
    // picture's name as pic.
    ASSERT_EQ(client.requests.size(), 1);
    EXPECT_EQ(client.requests[0].url, QStringLiteral("statuses/upload.json"));
    EXPECT_EQ(client.requests[0].httpMethod, QStringLiteral("POST"));
    EXPECT_EQ(client.requests[0].params.value(QStringLiteral("status")).toString(), QString(140, QChar(0x5fae)));
    EXPECT_EQ(client.requests[0].params.value(QStringLiteral("pic")).toString(),
              QStringLiteral("weibo_share_photo.png"));
    // The sheet closes once the request is handed over, and no answer from the service is needed.
    ASSERT_TRUE(ui.pumpUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST_F(WeiboShareTest, LengthLimitIs140UnitsAndASecondShareDoesNothing)
{
    // 141 Latin letters are one over the limit, and the length alert appears even with no client.
    UIDriver& ui = present(QString(141, QLatin1Char('x')));
    screen->shareAction();
    ui.pump(50);
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), QStringLiteral("分享文字过长,无法发表微博"));
    // The refused share leaves the screen free to share again, and dismissing the alert keeps the
    // sheet up.
    EXPECT_FALSE(screen->sharingWeibo);
    ui.tap(AlertView::visibleAlertViews().first()->buttons().value(0));
    ui.pump(50);
    EXPECT_EQ(root->presentedViewController(), sheet);

    screen->content()->setText(QString(140, QChar(0x5fae)));
    screen->shareAction();
    // Even with no client the flag is set, and the sheet still closes.
    EXPECT_TRUE(screen->sharingWeibo);
    screen->shareAction();  // handed over already: nothing
    ASSERT_TRUE(ui.pumpUntil([&] { return root->presentedViewController() == nullptr; }));
}

// The share sheet of a screen the rider has open, on the real stack, with the app's share screen.
struct WeiboShareFromTheSheet : ServiceScreenFixture {
    // The app's maker is installed after the base setup and cleared before the base teardown, so
    // here the sheet builds the app's share screen and no maker is left for later tests.
    void SetUp() override
    {
        ServiceScreenFixture::SetUp();
        ScreenMakers::setMicroblogShareMaker(AppScreens::makeMicroblogShare);
    }
    void TearDown() override
    {
        ScreenMakers::setMicroblogShareMaker({});
        ServiceScreenFixture::TearDown();
    }
    // Opens the share sheet of a menu and chooses the microblog.
    MoreViewController* chooseMicroblog()
    {
        // Uses EXPECT rather than ASSERT because gtest's fatal macros only work in functions
        // returning void; a failed tap shows up in the caller's null check.
        auto* menu = show(new MoreViewController());
        EXPECT_TRUE(ui->tap(ui->findByText(QStringLiteral("告诉好友"))));
        ui->pump(50);
        EXPECT_TRUE(ui->tap(ui->findByText(QStringLiteral("新浪微博分享"))));
        ui->pump(50);
        return menu;
    }
    static SinaWeiboShareViewController* shareScreenOf(ViewController* presented)
    {
        // Null unless the presented controller is the portrait stack and its first controller is
        // the share screen; value(0) gives null on an empty stack.
        auto* stack = qobject_cast<PortraitNavgationViewController*>(presented);
        return stack ? qobject_cast<SinaWeiboShareViewController*>(stack->viewControllers().value(0)) : nullptr;
    }
    static void tapBack(ViewController* screen, UIDriver& ui)
    {
        // A fatal failure here returns only from this helper, not from the test.
        BarButtonItem* back = screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(ui.tap(back->customView()));
    }
};

TEST_F(WeiboShareFromTheSheet, TheMicroblogEntryPresentsTheTextToPostAndBackClosesIt)
{
    MoreViewController* menu = chooseMicroblog();
    SinaWeiboShareViewController* screen = shareScreenOf(menu->presentedViewController());
    ASSERT_NE(screen, nullptr);
    // The screen opens filled with the menu's share message.
    EXPECT_EQ(screen->content()->text(), menu->shareMessage());
    EXPECT_TRUE(menu->shareMessage().startsWith(QStringLiteral("想知道公交开到哪个站吗")));
    // No client: only the log-in button, which does nothing.
    BarButtonItem* right = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(qobject_cast<Button*>(right->customView())->imageForState(ControlStateNormal).name(),
              Image::named(barButtonImagesForKind(BarButtonKindLogin).normal).name());
    // Tapping log-in without a client leaves the same screen presented.
    ui->tap(right->customView());
    ui->pump(20);
    EXPECT_EQ(shareScreenOf(menu->presentedViewController()), screen);

    tapBack(screen, *ui);
    // Back dismisses the whole modal stack, not just the screen, and leaves the menu on top.
    ASSERT_TRUE(ui->pumpUntil([&] { return menu->presentedViewController() == nullptr; }));
    EXPECT_EQ(nav->topViewController(), menu);
}

TEST_F(WeiboShareFromTheSheet, PushedTheBackButtonPopsIt)
{
    // Here the maker's screen is pushed on the fixture's stack instead of being presented, so back
    // must pop it rather than dismiss it.
    auto* screen = static_cast<SinaWeiboShareViewController*>(AppScreens::makeMicroblogShare(QStringLiteral("分享")));
    // The QPointer becomes null if the popped screen is deleted, so the wait below never compares
    // against a dangling pointer.
    QPointer<SinaWeiboShareViewController> guard(screen);
    show(screen);
    tapBack(screen, *ui);
    ASSERT_TRUE(ui->pumpUntil([&] { return nav->topViewController() != guard; }));
    // One controller is left on the stack after the pop.
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST(WeiboSharePicture, ThePictureItPostsIsInThePackage)
{
    // The picture the share posts must load by name from the app's images and have a nonzero size.
    const Image picture = Image::named(QStringLiteral("weibo_share_photo.png"));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.size().width(), 0);
}

TEST(GalleryWeiboShare, Picture)
{
    // A screenshot only: the text is set directly and the screen is presented with no client.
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

namespace {

// The launched app with a microblog client supplied to its delegate.
class WeiboShareInTheApp : public AppScreensLaunchFixture {
protected:
    // Collects the messages of every visible alert, in the order AlertView lists them.
    QStringList alertMessages() const
    {
        QStringList texts;
        for (AlertView* alert : AlertView::visibleAlertViews())
            texts << alert->message();
        return texts;
    }
    void dismissAlerts()
    {
        // Clicks button 0 without animation, so the next check starts with no alerts up.
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
    }
};

TEST_F(WeiboShareInTheApp, TheClientsLogInAndAnswersReachTheRider)
{
    // Launches the app and waits for its home before any share step.
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(reachesHome());
    auto owned = std::make_unique<FakeMicroblogClient>();
    // The reference is taken before ownership moves to the app, since owned is empty after the
    // move.
    FakeMicroblogClient& client = *owned;
    app.setSinaweibo(std::move(owned));
    UIDriver ui(app.window());
    auto* menu = new MoreViewController();
    app.navigationVctrl()->pushViewController(menu, false);
    ui.pump(30);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("告诉好友"))));
    ui.pump(50);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("新浪微博分享"))));
    ui.pump(50);
    auto* stack = qobject_cast<PortraitNavgationViewController*>(menu->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto* screen = qobject_cast<SinaWeiboShareViewController*>(stack->viewControllers().value(0));
    ASSERT_NE(screen, nullptr);
    // The app keeps a pointer to the open share screen and has made itself the client's delegate.
    EXPECT_EQ(app.sinaWeiboShareViewController(), screen);
    EXPECT_EQ(client.delegate, static_cast<MicroblogClientDelegate*>(&app));
    EXPECT_EQ(app.shareType(), 1u);

    // The log-in: the screen offers the share button, and the grant is kept for the rider alone.
    screen->loginAction();
    EXPECT_EQ(client.logIns, 1);
    client.loggedIn = true;
    client.token = QStringLiteral("token-secret");
    client.expiry = QDateTime(QDate(2027, 1, 31), QTime(8, 0), QTimeZone::utc());
    client.user = QStringLiteral("1001");
    client.refresh = QStringLiteral("refresh-secret");
    // The test plays the client's log-in callback by hand after filling in the grant.
    client.delegate->microblogDidLogIn(&client);
    BarButtonItem* right = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(qobject_cast<Button*>(right->customView())->imageForState(ControlStateNormal).name(),
              Image::named(barButtonImagesForKind(BarButtonKindShare).normal).name());
    // The grant is read back from the auth store field by field.
    const std::optional<MicroblogAuthStore::AuthData> kept = MicroblogAuthStore::read();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->accessToken, client.token);
    EXPECT_EQ(kept->expirationDate, client.expiry);
    EXPECT_EQ(kept->userID, client.user);
    EXPECT_EQ(kept->refreshToken, client.refresh);
    QFile file(MicroblogAuthStore::filePath());
    // Masking out read and write for owner and current user must leave nothing: no group, other or
    // execute bits on the auth file.
    EXPECT_EQ(
        file.permissions()
            & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::Permissions());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored
        = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("SinaWeiboAuthData")).toObject();
    // QJsonObject lists its keys in sorted order, which is why the uppercase keys come before
    // refresh_token in the expected list.
    EXPECT_EQ(stored.keys(), (QStringList{"AccessTokenKey", "ExpirationDateKey", "UserIDKey", "refresh_token"}));
    // Flushes user defaults and then checks the token string never reached that file; if the file
    // cannot be opened, the check is skipped.
    UserDefaults::standard().synchronize();
    QFile defaults(AppPaths::userDefaultsFile());
    if (defaults.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(defaults.readAll().contains("token-secret"));
    }

    // The post goes to the client with the delegate as its listener; the screen closes.
    ASSERT_TRUE(ui.tap(right->customView()));
    ASSERT_EQ(client.requests.size(), 1);
    // The app, not the screen, is the request's delegate, so answers that arrive after the sheet
    // has closed still have a listener.
    EXPECT_EQ(client.requests[0].delegate, static_cast<MicroblogRequestDelegate*>(&app));
    ASSERT_TRUE(ui.pumpUntil([&] { return menu->presentedViewController() == nullptr; }));

    // The service's answers, as the rider sees them.
    const struct {
        const char* url;
        bool finished;
        QVariant result;
        const char* alert;
    } answers[] = {
        {"https://api.example/2/statuses/upload.json", true, QVariantMap{{"id", 1}}, "新浪微博分享成功"},
        {"https://api.example/2/statuses/update.json", true, QVariantMap{{"id", 2}}, "新浪微博分享失败"},
        {"https://api.example/2/statuses/update.json", true, QVariantMap{{"text", "x"}}, "新浪微博分享成功"},
        {"https://api.example/2/statuses/upload.json", false, QVariant(), "发表微博失败"},
        {"https://api.example/2/statuses/update.json", false, QVariant(), "Post status \"发表微博失败\" failed!"},
        {"https://api.example/2/friendships/create.json", true, QVariantMap{{"text", "x"}}, nullptr},
    };
    for (const auto& a : answers) {
        if (a.finished)
            client.requests[0].delegate->requestDidFinishWithResult(QString::fromLatin1(a.url), a.result);
        else
            client.requests[0].delegate->requestDidFail(QString::fromLatin1(a.url), QStringLiteral("error"));
        ui.pump(20);
        // The URL is streamed into a failure so a broken row can be told apart, and the alerts are
        // dismissed after each row so the next row sees only its own.
        EXPECT_EQ(alertMessages(), a.alert ? QStringList{QString::fromUtf8(a.alert)} : QStringList()) << a.url;
        dismissAlerts();
        ui.pump(20);
    }

    // What the client reads of the rider: kept when it comes, a wrong kind never replaces it.
    MicroblogRequestDelegate* listener = &app;
    // A map result for users/show is kept, and a string that follows it does not replace it.
    listener->requestDidFinishWithResult(QStringLiteral("x/users/show.json"), QVariantMap{{"name", "rider"}});
    listener->requestDidFinishWithResult(QStringLiteral("x/users/show.json"), QStringLiteral("oops"));
    EXPECT_EQ(app.userInfo().value(QStringLiteral("name")).toString(), QStringLiteral("rider"));
    // Likewise a statuses list of two is kept, and a non-list value does not replace it.
    listener->requestDidFinishWithResult(QStringLiteral("x/statuses/user_timeline.json"),
                                         QVariantMap{{"statuses", QVariantList{1, 2}}});
    listener->requestDidFinishWithResult(QStringLiteral("x/statuses/user_timeline.json"),
                                         QVariantMap{{"statuses", "none"}});
    EXPECT_EQ(app.statuses().size(), 2);
    // A failure of either request clears what was kept.
    listener->requestDidFail(QStringLiteral("x/users/show.json"), QString());
    listener->requestDidFail(QStringLiteral("x/statuses/user_timeline.json"), QString());
    EXPECT_TRUE(app.userInfo().isEmpty());
    EXPECT_TRUE(app.statuses().isEmpty());

    // A URL that is not the app's own goes to the client while the share is under way.
    EXPECT_TRUE(application.openIncomingURL(QStringLiteral("wb123://response?x=1")));
    EXPECT_EQ(client.openedURLs, QStringList{QStringLiteral("wb123://response?x=1")});

    // Logging out forgets the grant.
    client.delegate->microblogDidLogOut(&client);
    EXPECT_FALSE(QFile::exists(MicroblogAuthStore::filePath()));
    client.delegate->microblogDidLogIn(&client);
    EXPECT_TRUE(QFile::exists(MicroblogAuthStore::filePath()));
    client.delegate->microblogAccessTokenInvalidOrExpired(&client, QString());
    EXPECT_FALSE(MicroblogAuthStore::read().has_value());
}

}  // namespace

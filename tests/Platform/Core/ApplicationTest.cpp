/*
 * Drives the application lifecycle through FakeApplication and SystemApplication. FakeApplication
 * lets a test trigger launch, state changes, notifications and background-task expiry directly.
 * SystemApplication reads its launch URL from the command line and follows window state.
 * RecordingDelegate logs each ApplicationDelegate callback by name so the order can be compared.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWindow>

#include "Platform/Core/Application.h"
#include "Platform/Core/SystemApplication.h"
#include "Platform/Core/testing/FakeApplication.h"
#include "tests/support/TestSupport.h"

namespace {

// Its launch and active callbacks also act on the application, disabling the idle timer and
// clearing the badge, so tests can see delegate calls take effect.
class RecordingDelegate : public QObject, public ApplicationDelegate {
public:
    QStringList calls;
    QString lastUrl;

    bool applicationDidFinishLaunchingWithOptions(Application* app, const LaunchOptions&) override
    {
        calls << QStringLiteral("launch");
        app->setIdleTimerDisabled(true);
        return true;
    }
    void applicationWillResignActive(Application*) override { calls << QStringLiteral("resign"); }
    void applicationDidBecomeActive(Application* app) override
    {
        calls << QStringLiteral("active");
        app->setApplicationIconBadgeNumber(0);
    }
    void applicationDidEnterBackground(Application*) override { calls << QStringLiteral("background"); }
    void applicationWillEnterForeground(Application*) override { calls << QStringLiteral("foreground"); }
    void applicationDidReceiveLocalNotification(Application*, const LocalNotification& n) override
    {
        calls << QStringLiteral("notification:") + n.alertBody;
    }
    bool applicationHandleOpenURL(Application*, const QString& url) override
    {
        calls << QStringLiteral("url");
        lastUrl = url;
        return true;
    }
};

TEST(ApplicationTest, LaunchAndStateChangesReachTheDelegateInThePhonesOrder)
{
    FakeApplication app;
    RecordingDelegate delegate;
    LaunchOptions options;
    options.url = QStringLiteral("kavri://wakeupid=AbC&x=1");  // a text QUrl refuses
    EXPECT_TRUE(app.launch(&delegate, options));
    // Launch reports launch, then active, and hands the URL over last, unchanged.
    EXPECT_EQ(delegate.calls, (QStringList{"launch", "active", "url"}));
    EXPECT_EQ(delegate.lastUrl, QStringLiteral("kavri://wakeupid=AbC&x=1"));
    EXPECT_TRUE(app.isIdleTimerDisabled());
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);

    delegate.calls.clear();
    app.setApplicationIconBadgeNumber(3);
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
    app.enterBackground();  // already there: nothing
    app.enterForeground();
    app.resignActive();
    app.becomeActive();
    // From Active, entering the background first resigns, and entering the foreground also makes
    // the app active. The repeated enterBackground adds nothing, so four effective calls yield six
    // entries.
    EXPECT_EQ(delegate.calls, (QStringList{"resign", "background", "foreground", "active", "resign", "active"}));
    // The badge set to 3 is back to 0 because the delegate clears it on becoming active.
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);

    LocalNotification n;
    n.alertBody = QStringLiteral("到站");
    app.receiveLocalNotification(n);
    EXPECT_EQ(delegate.calls.last(), QStringLiteral("notification:到站"));
}

TEST(ApplicationTest, ADelegateThatWentAwayIsNotCalled)
{
    FakeApplication app;
    auto delegate = std::make_unique<RecordingDelegate>();
    app.launch(delegate.get());
    delegate.reset();
    // The application notices the delegate's destruction and drops it. Later events therefore find
    // no delegate, and openIncomingURL returns false.
    EXPECT_EQ(app.delegate(), nullptr);
    app.enterBackground();  // must not touch the destroyed delegate
    EXPECT_FALSE(app.openIncomingURL(QStringLiteral("kavri://")));
}

TEST(ApplicationTest, BackgroundTasksAreRecordedEndedFromAnyThreadAndExpire)
{
    FakeApplication app;
    const BackgroundTaskIdentifier first = app.beginBackgroundTaskWithExpirationHandler({});
    BackgroundTaskIdentifier second = kBackgroundTaskInvalid;
    // second is captured by reference, so the handler sees the id this call returns and can end
    // its own task.
    second = app.beginBackgroundTaskWithExpirationHandler([&] {
        app.endBackgroundTask(second);
        second = kBackgroundTaskInvalid;
    });
    EXPECT_NE(first, kBackgroundTaskInvalid);
    EXPECT_NE(second, first);
    EXPECT_EQ(app.backgroundTasks(), (QList<BackgroundTaskIdentifier>{first, second}));

    // Ending first from another thread is recorded like a main-thread call, leaving only second.
    QThread* worker = QThread::create([&] { app.endBackgroundTask(first); });
    worker->start();
    worker->wait();
    delete worker;
    app.endBackgroundTask(kBackgroundTaskInvalid);  // ignored
    EXPECT_EQ(app.backgroundTasks().size(), 1);

    // Expiry runs second's handler, which ends the task and resets second. first had already
    // ended, so its empty handler plays no part.
    app.expireBackgroundTasks();
    EXPECT_EQ(second, kBackgroundTaskInvalid);
    EXPECT_TRUE(app.backgroundTasks().isEmpty());
}

TEST(SystemApplicationTest, LaunchUrlComesFromTheFirstUrlLikeArgument)
{
    const struct {
        QStringList args;
        QString url;
    } cases[] = {
        {{"app"}, QString()},
        {{"app", "--verbose", "kavri://wakeupid=x&y=1", "http://a"}, "kavri://wakeupid=x&y=1"},
        {{"kavri://program-name-is-not-a-url"}, QString()},
        {{"app", "kavri:no-slashes", "/tmp/x://y"}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemApplication::launchOptionsFromArguments(c.args).url, c.url) << c.args.join(' ').toStdString();
}

TEST(SystemApplicationTest, MinimisingEveryWindowPutsTheAppInTheBackground)
{
    // A real window drives the state, so each change arrives through the event loop and is polled
    // with waitUntil.
    SystemApplication app;
    RecordingDelegate delegate;
    QWindow window;
    window.resize(320, 568);
    window.show();
    app.launch(&delegate);
    ASSERT_NE(app.applicationState(), ApplicationState::Background);

    window.showMinimized();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return app.applicationState() == ApplicationState::Background; }));
    EXPECT_TRUE(delegate.calls.contains(QStringLiteral("background")));

    window.showNormal();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return app.applicationState() != ApplicationState::Background; }));
    EXPECT_TRUE(delegate.calls.contains(QStringLiteral("foreground")));
}

}  // namespace

#include <gtest/gtest.h>

#include <QProcess>

#include "LaunchFixture.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UrlHandoff.h"

#ifdef KAVRI_APP_BINARY

namespace {

// The app runs (this test, as the first process); the desktop starts the app again with a
// URL, as a browser does for "kavri://...": that second process hands the URL over and ends.
TEST_F(LaunchFixture, ASecondProcessHandsItsURLToTheRunningApp)
{
    kavriAppDelegate& app = launch();
    UrlHandoff running;
    ASSERT_TRUE(running.listen([this](const QString& url) { application.openIncomingURL(url); }));
    QObject observer;
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("caller"),
                                                    [&](const Notification&) { ++posted; });

    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(KAVRI_APP_BINARY), {QStringLiteral("kavri://wakeupid=abc&x=1")});
    ASSERT_TRUE(second.waitForStarted(5000));
    const bool ended = TestSupport::waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        second.kill();
        second.waitForFinished(2000);
    }
    ASSERT_TRUE(ended) << second.readAll().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(app.caller(), QStringLiteral("abc"));
    EXPECT_EQ(posted, 1);
}

}  // namespace

#endif

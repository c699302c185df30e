#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QStringList>
#include <thread>

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UrlHandoff.h"
#include "Platform/Core/testing/FakeApplication.h"
#include "Platform/Core/testing/FakeLauncherBadge.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(UrlHandoffTest, ARunningAppTakesTheURLAndOnlyOneListensPerInstallation)
{
    TestSupport::ScopedAppHome home;
    EXPECT_FALSE(UrlHandoff::handToRunningInstance(QStringLiteral("kavri://wakeupid=a"), 500));  // none runs

    UrlHandoff first;
    QStringList received;
    ASSERT_TRUE(first.listen([&](const QString& url) { received << url; }));
    UrlHandoff second;
    EXPECT_FALSE(second.listen([](const QString&) {}));  // the running one keeps the socket

    // The sender blocks while the receiver needs its event loop: send from a helper thread.
    bool taken = false;
    std::thread sender([&] { taken = UrlHandoff::handToRunningInstance(QStringLiteral("kavri://wakeupid=嵘&x=1")); });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !received.isEmpty(); }));
    sender.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(received, QStringList{QStringLiteral("kavri://wakeupid=嵘&x=1")});

    // Another installation has a socket of its own.
    const QString name = UrlHandoff::serverName();
    TestSupport::ScopedAppHome other;
    EXPECT_NE(UrlHandoff::serverName(), name);
}

TEST(UrlHandoffTest, BytesThatAreNoURLReachNobody)
{
    TestSupport::ScopedAppHome home;
    UrlHandoff running;
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QString& url) { received << url; }));
    EXPECT_FALSE(UrlHandoff::handToRunningInstance(QString(), 500));
    EXPECT_FALSE(UrlHandoff::handToRunningInstance(QStringLiteral("kavri://a\nb"), 500));

    QLocalSocket raw;
    raw.connectToServer(UrlHandoff::serverName());
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write(QByteArray("kavri://\xff\xfe\n"));  // not UTF-8
    raw.flush();
    QLocalSocket flood;
    flood.connectToServer(UrlHandoff::serverName());
    ASSERT_TRUE(flood.waitForConnected(1000));
    flood.write(QByteArray(UrlHandoff::kMaxUrlBytes * 2, 'a'));  // no line end, far too long
    flood.flush();
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_TRUE(received.isEmpty());
}

TEST(LauncherBadgeTest, TheIconNumberReachesTheLauncherOnlyWhenItChanges)
{
    FakeApplication app;
    FakeLauncherBadge badge;
    ScopedService<LauncherBadge> useBadge(badge);
    app.setApplicationIconBadgeNumber(2);
    app.setApplicationIconBadgeNumber(2);
    app.setApplicationIconBadgeNumber(-4);  // below 0 is 0
    EXPECT_EQ(badge.updates(), (QList<FakeLauncherBadge::Update>{{2, true}, {0, false}}));
}

}  // namespace

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QStringList>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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

TEST(UrlHandoffTest, TheSocketIsPrivateAndOnlyAStaleOneIsReplaced)
{
    TestSupport::ScopedAppHome home;
    const QByteArray path = QFile::encodeName(UrlHandoff::serverName());
    // A socket file left by a process that has gone: bound, never listened on, closed.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);

    {
        UrlHandoff running;
        QStringList received;
        ASSERT_TRUE(running.listen([&](const QString& url) { received << url; }));
        struct stat info;
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // A peer that connects and says nothing holds up neither the app nor the next one.
        QLocalSocket silent;
        silent.connectToServer(UrlHandoff::serverName());
        ASSERT_TRUE(silent.waitForConnected(1000));
        bool taken = false;
        std::thread sender([&] { taken = UrlHandoff::handToRunningInstance(QStringLiteral("kavri://b"), 2000); });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !received.isEmpty(); }));
        sender.join();
        EXPECT_TRUE(taken);
    }
    // Gone with the app that listened on it; a file that is no socket is never taken over.
    EXPECT_NE(::access(path.constData(), F_OK), 0);
    QFile plain(QFile::decodeName(path));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    UrlHandoff other;
    EXPECT_FALSE(other.listen([](const QString&) {}));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(path)));
    QFile::remove(QFile::decodeName(path));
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

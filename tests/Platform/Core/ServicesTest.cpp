/*
 * Tests the device, URL-opening, reachability and pasteboard services. SystemDevice facts and the
 * install id are checked under a scoped app home. A FakeDevice is installed through ScopedService,
 * and Device::current() answers from it while the guard is in scope. SystemUrlOpener is given a
 * launch callback, so the tests can see exactly which URLs it lets through and in what encoding.
 * desktopHasHandler is checked against mime lists written into a temporary directory, and
 * Reachability is checked through its mapping from link, medium and metering to a status.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "Platform/Core/Device.h"
#include "Platform/Core/Pasteboard.h"
#include "Platform/Core/Reachability.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/SystemDevice.h"
#include "Platform/Core/SystemUrlOpener.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/testing/FakeDevice.h"
#include "Platform/Core/testing/FakeUrlOpener.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DeviceTest, InstallIdIsMadeOnceAndKeptAcrossLaunches)
{
    QString first;
    {
        TestSupport::ScopedAppHome home;
        SystemDevice device;
        // The id is an upper-case UUID kept in UserDefaults, so after a reload a fresh
        // SystemDevice returns the same one.
        first = device.identifierForInstall();
        EXPECT_FALSE(QUuid::fromString(first).isNull());
        EXPECT_EQ(first, first.toUpper());
        UserDefaults::standard().reload();  // as the next launch reads the file
        EXPECT_EQ(SystemDevice().identifierForInstall(), first);

        // A stored value that does not parse as a UUID is not returned; the next call hands out a
        // new, valid id instead.
        UserDefaults::standard().setString(QString::fromLatin1(SystemDevice::kInstallIdKey), QStringLiteral("junk"));
        const QString replaced = device.identifierForInstall();
        EXPECT_NE(replaced, QStringLiteral("junk"));
        EXPECT_FALSE(QUuid::fromString(replaced).isNull());
    }
    // A new home holds no stored id, so the id made there differs from the first one.
    TestSupport::ScopedAppHome otherInstall;
    EXPECT_NE(SystemDevice().identifierForInstall(), first);
}

TEST(DeviceTest, FactsOfThePhoneTheWindowStandsFor)
{
    SystemDevice device;
    // This SystemDevice reports fixed values: system version "8.0", no carrier code, a window size
    // of 640,1136 and a scale of 2.
    EXPECT_EQ(device.systemVersion(), QStringLiteral("8.0"));
    EXPECT_TRUE(device.carrierNetworkCode().isEmpty());
    EXPECT_EQ(device.windowSizeText(), QStringLiteral("640,1136"));
    EXPECT_EQ(device.screenScale(), 2.0);
    EXPECT_FALSE(device.appVersion().isEmpty());

    const struct {
        QSizeF size;
        const char* text;
    } cases[] = {
        {{320, 480}, "640,960"},
        {{320.9, 568.6}, "640,1136"},
        {{0, 0}, "0,0"},
    };
    // sizeText drops the fraction of each point value and then doubles it: 320.9 becomes 320 and
    // then 640, and 568.6 becomes 1136.
    for (const auto& c : cases)
        EXPECT_EQ(Device::sizeText(c.size), QString::fromLatin1(c.text));

    FakeDevice fake;
    fake.networkCode = QStringLiteral("00");
    // While use is in scope, Device::current() answers from fake, whose carrier code was set to
    // "00" above.
    ScopedService<Device> use(fake);
    EXPECT_EQ(Device::current().carrierNetworkCode(), QStringLiteral("00"));
}

TEST(UrlOpenerTest, OnlyWebPhoneAndMailUrlsLeaveTheApp)
{
    QList<QUrl> launched;
    // The callback receives each URL the opener lets through, and returning true reports the
    // launch as done.
    SystemUrlOpener opener([&](const QUrl& url) {
        launched.append(url);
        return true;
    });
    const struct {
        const char* text;
        const char* handedOn;
    } cases[] = {
        {"http://example.com/a?b=1", "http://example.com/a?b=1"},
        {"HTTPS://example.com", "https://example.com"},
        {"tel://13800138000", "tel:13800138000"},
        {"tel:+86-571-8888*1#", "tel:+86-571-8888*1%23"},
        {"mailto:help@example.com?subject=%E5%88%86%E4%BA%AB", "mailto:help@example.com?subject=%E5%88%86%E4%BA%AB"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"kavri://wakeupid=x", nullptr},
        {"weixin://dl", nullptr},
        {"http://", nullptr},
        {"http:relative", nullptr},
        {"tel://", nullptr},
        {"tel://138;rm", nullptr},
        {"tel://138 00", nullptr},
        {"mailto:", nullptr},
        {"", nullptr},
        {"no-scheme", nullptr},
    };
    for (const auto& c : cases) {
        launched.clear();
        const bool opened = opener.openURL(QString::fromUtf8(c.text));
        EXPECT_EQ(opened, c.handedOn != nullptr) << c.text;
        // canOpenURL must agree with openURL in each case, and a refused URL never reaches the
        // callback.
        EXPECT_EQ(opener.canOpenURL(QString::fromUtf8(c.text)), c.handedOn != nullptr) << c.text;
        if (c.handedOn) {
            ASSERT_EQ(launched.size(), 1) << c.text;
            EXPECT_EQ(launched.first().toString(QUrl::FullyEncoded), QString::fromUtf8(c.handedOn)) << c.text;
        } else {
            EXPECT_TRUE(launched.isEmpty()) << c.text;
        }
    }

    FakeUrlOpener fake;
    EXPECT_FALSE(fake.openURL(QStringLiteral("file:///tmp/x")));
    EXPECT_TRUE(fake.openURL(QStringLiteral("tel://110")));
    // FakeUrlOpener also refuses a file URL, and it records an accepted tel URL in its "tel:"
    // form.
    EXPECT_EQ(fake.opened, (QList<QUrl>{QUrl(QStringLiteral("tel:110"))}));
}

TEST(UrlOpenerTest, AMailProgramIsThereWhenTheDesktopListsAnInstalledHandler)
{
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString apps = home.filePath(QStringLiteral("apps"));
    QDir().mkpath(config);
    QDir().mkpath(apps);
    auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Only mail.desktop is installed in apps, so a list that names gone.desktop points at nothing
    // installed.
    write(apps + QStringLiteral("/mail.desktop"), "[Desktop Entry]\nType=Application\n");
    const struct {
        const char* where;  // "config" or "apps"
        const char* file;
        QByteArray text;
        bool handled;
    } cases[] = {
        {"config", "mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n", true},
        {"apps", "mimeinfo.cache", "[MIME Cache]\ntext/html=web.desktop;\nx-scheme-handler/mailto=mail.desktop;\n", true},
        {"config", "mimeapps.list", "[Added Associations]\nx-scheme-handler/mailto=gone.desktop;mail.desktop;\n", true},
        // A program that is not installed, a removed association, another scheme, no list.
        {"config", "mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=gone.desktop\n", false},
        {"config", "mimeapps.list", "[Removed Associations]\nx-scheme-handler/mailto=mail.desktop\n", false},
        {"config", "mimeapps.list", "[Default Applications]\nx-scheme-handler/mailtox=mail.desktop\n", false},
        {"config", "mimeapps.list", "[Default Applications]\nx-scheme-handler/mailto=../apps/mail.desktop\n", false},
        {"config", "other.list", "[Default Applications]\nx-scheme-handler/mailto=mail.desktop\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case writes one list file, asks about mailto with config and apps as the search
        // directories, and then deletes the file so the next case starts clean.
        const QString path = (qstrcmp(c.where, "config") == 0 ? config : apps) + QLatin1Char('/') + QLatin1String(c.file);
        write(path, c.text);
        EXPECT_EQ(SystemUrlOpener::desktopHasHandler(QStringLiteral("mailto"), {config}, {apps}), c.handled);
        QFile::remove(path);
    }
    // An empty scheme is never reported as handled.
    EXPECT_FALSE(SystemUrlOpener::desktopHasHandler(QString(), {config}, {apps}));
}

TEST(ReachabilityTest, StatusFromTheSystemsNetworkInformation)
{
    using R = NetworkInformation::Link;
    using M = NetworkInformation::Medium;
    // Online over WiFi or Ethernet maps to ReachableViaWiFi, and Online over Cellular or Bluetooth
    // maps to ReachableViaWWAN. With an unknown medium, metering decides between the two, and any
    // link other than Online is NotReachable.
    const struct {
        R reachability;
        M medium;
        bool metered;
        Reachability::NetworkStatus status;
    } cases[] = {
        {R::Online, M::WiFi, false, Reachability::ReachableViaWiFi},
        {R::Online, M::Ethernet, false, Reachability::ReachableViaWiFi},
        {R::Online, M::Cellular, true, Reachability::ReachableViaWWAN},
        {R::Online, M::Bluetooth, false, Reachability::ReachableViaWWAN},
        {R::Online, M::Unknown, false, Reachability::ReachableViaWiFi},
        {R::Online, M::Unknown, true, Reachability::ReachableViaWWAN},
        {R::Site, M::WiFi, false, Reachability::NotReachable},
        {R::Local, M::Ethernet, false, Reachability::NotReachable},
        {R::Disconnected, M::Unknown, false, Reachability::NotReachable},
        {R::Unknown, M::WiFi, false, Reachability::NotReachable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::statusFor(c.reachability, c.medium, c.metered), c.status)
            << int(c.reachability) << ' ' << int(c.medium) << ' ' << c.metered;

    // The system's monitor answers one of the three, with or without a backend on this machine.
    const int status = Reachability::shared().currentReachabilityStatus();
    // The range check assumes the enum orders NotReachable lowest and ReachableViaWiFi highest.
    EXPECT_TRUE(status >= Reachability::NotReachable && status <= Reachability::ReachableViaWiFi);
}

TEST(PasteboardTest, CopiedTextReadsBack)
{
    Pasteboard& pasteboard = Pasteboard::generalPasteboard();
    pasteboard.setString(QStringLiteral("3路 嵘洲火车站"));
    // Non-ASCII text has to read back unchanged from the general pasteboard.
    EXPECT_EQ(pasteboard.string(), QStringLiteral("3路 嵘洲火车站"));
}

}  // namespace

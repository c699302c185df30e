#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QThread>

#include "Platform/Core/Config.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Location/LocationService.h"
#include "Platform/Location/PositioningLocationService.h"
#include "Platform/Location/testing/FakeLocationService.h"
#include "tests/support/TestSupport.h"

namespace {

class Listener : public QObject, public LocationServiceDelegate {
public:
    QList<LocationFix> fixes;
    QList<QThread*> threads;
    void locationServiceDidUpdate(LocationService*, const LocationFix& fix) override
    {
        fixes.append(fix);
        threads.append(QThread::currentThread());
    }
};

QString fixturePath(const QString& name)
{
    QString root = qEnvironmentVariable("APP_FIXTURES");
    if (root.isEmpty())
        root = QStringLiteral(APP_SOURCE_DIR "/tests/fixtures");
    return QDir(root).filePath(name);
}

TEST(PositioningLocationServiceTest, ReplaysAnNmeaLogOnTheMainThread)
{
    PositioningLocationService service(fixturePath(QStringLiteral("nmea/short-drive.nmea")));
    Listener listener;
    service.setDelegate(&listener);
    service.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listener.fixes.size() >= 3; }, 10000));
    service.stop();

    const LocationFix& first = listener.fixes.first();
    ASSERT_TRUE(first.valid);
    EXPECT_NEAR(first.latitude, 30.27410, 1e-6);
    EXPECT_NEAR(first.longitude, 120.15510, 1e-6);
    EXPECT_GT(listener.fixes.at(2).latitude, first.latitude);  // the drive moves north-east
    EXPECT_GT(listener.fixes.at(2).longitude, first.longitude);
    for (QThread* t : std::as_const(listener.threads))
        EXPECT_EQ(t, QThread::currentThread());
    EXPECT_TRUE(service.lastFix().valid);
}

TEST(PositioningLocationServiceTest, AMissingLogGivesTheNoFixState)
{
    PositioningLocationService service(fixturePath(QStringLiteral("nmea/none.nmea")));
    Listener listener;
    service.setDelegate(&listener);
    service.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listener.fixes.isEmpty(); }));
    EXPECT_FALSE(listener.fixes.first().valid);
    EXPECT_EQ(listener.fixes.first().latitude, 0.0);
    EXPECT_EQ(listener.fixes.first().longitude, 0.0);
}

TEST(LocationServiceTest, TheConfiguredLogIsWhatCreateReplays)
{
    const Config saved = Config::shared();
    Config config;
    config.set(Config::kNmeaLog, fixturePath(QStringLiteral("nmea/short-drive.nmea")));
    Config::setShared(config);
    std::unique_ptr<LocationService> service = LocationService::create();
    Config::setShared(saved);

    Listener listener;
    service->setDelegate(&listener);
    service->start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listener.fixes.isEmpty(); }, 10000));
    EXPECT_NEAR(listener.fixes.first().latitude, 30.27410, 1e-6);
}

TEST(FakeLocationServiceTest, ScriptedFixesReachTheDelegateOnlyWhileStarted)
{
    FakeLocationService::Install install;
    std::unique_ptr<LocationService> made = LocationService::create();
    FakeLocationService* fake = install.last();
    ASSERT_EQ(fake, made.get());

    auto listener = std::make_unique<Listener>();
    fake->setDelegate(listener.get());
    fake->script = {LocationFix::at(30.1, 120.1), LocationFix::noFix()};
    EXPECT_TRUE(fake->deliverNext());  // not started: dropped
    EXPECT_TRUE(listener->fixes.isEmpty());

    fake->start();
    fake->deliverNext();
    fake->deliverFix(30.2, 120.2);
    EXPECT_FALSE(fake->deliverNext());
    ASSERT_EQ(listener->fixes.size(), 2);
    EXPECT_FALSE(listener->fixes.at(0).valid);
    EXPECT_EQ(listener->fixes.at(1).latitude, 30.2);

    listener.reset();  // a delegate that went away is not called
    fake->deliverFix(30.3, 120.3);
    EXPECT_EQ(fake->lastFix().latitude, 30.3);
    made.reset();
    EXPECT_EQ(install.last(), nullptr);
}

TEST(LocationManagerTest, PermissionRequestsAreNotedInOrder)
{
    LocationManager manager;
    manager.requestAlwaysAuthorization();
    manager.requestWhenInUseAuthorization();
    EXPECT_EQ(manager.authorizationRequests(), (QStringList{"always", "whenInUse"}));
}

}  // namespace

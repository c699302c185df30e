/*
 * Tests for the location layer. PositioningLocationService replays NMEA log files to a delegate,
 * and NmeaLog decides which sentences may yield a fix. LocationService::create() replays the log
 * named in the shared Config. FakeLocationService delivers scripted fixes, and LocationManager
 * notes permission requests. Listener records every fix along with the thread it arrived on.
 * Fixture logs come from APP_FIXTURES or the source tree, while NmeaReplayTest writes its own logs
 * into a temporary directory. Replay tests poll with TestSupport::waitUntil and a limit, since
 * fixes arrive after start() returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include "Platform/Core/Config.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Location/LocationService.h"
#include "Platform/Location/NmeaLog.h"
#include "Platform/Location/PositioningLocationService.h"
#include "Platform/Location/testing/FakeLocationService.h"
#include "tests/support/TestSupport.h"

namespace {

// Records each fix and the current thread at the moment of delivery, so tests can check both what
// was delivered and where.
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
    // The APP_FIXTURES environment variable overrides the fixtures folder; otherwise the path is
    // built from the compile-time APP_SOURCE_DIR.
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
    // Waits, with a limit of 10000, for at least three fixes.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listener.fixes.size() >= 3; }, 10000));
    service.stop();

    const LocationFix& first = listener.fixes.first();
    ASSERT_TRUE(first.valid);
    EXPECT_NEAR(first.latitude, 30.27410, 1e-6);
    EXPECT_NEAR(first.longitude, 120.15510, 1e-6);
    EXPECT_GT(listener.fixes.at(2).latitude, first.latitude);  // the drive moves north-east
    EXPECT_GT(listener.fixes.at(2).longitude, first.longitude);
    // Every fix was delivered on the test's own thread.
    for (QThread* t : std::as_const(listener.threads))
        EXPECT_EQ(t, QThread::currentThread());
    EXPECT_TRUE(service.lastFix().valid);
}

TEST(PositioningLocationServiceTest, AMissingLogGivesTheNoFixState)
{
    // A log file that does not exist still produces one delivery: a fix with valid false and both
    // coordinates 0.
    PositioningLocationService service(fixturePath(QStringLiteral("nmea/none.nmea")));
    Listener listener;
    service.setDelegate(&listener);
    service.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listener.fixes.isEmpty(); }));
    EXPECT_FALSE(listener.fixes.first().valid);
    EXPECT_EQ(listener.fixes.first().latitude, 0.0);
    EXPECT_EQ(listener.fixes.first().longitude, 0.0);
}

// A sentence with its checksum, as a receiver writes it.
QByteArray sentence(const QByteArray& body)
{
    // The checksum is the XOR of every byte between the "$" and the "*", which is why only the
    // body is summed.
    unsigned char sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    // The sum is written in hex, padded to two digits and upper-cased; a sum of 0x0a becomes "0A".
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

TEST(NmeaLogTest, OnlySentencesWithAWellFormedFixPass)
{
    struct Case {
        const char* what;
        QByteArray line;
        bool usable;
    };
    // Taken together, the cases pass RMC and GLL sentences with status A and GGA sentences with a
    // non-zero quality from any talker, with or without decimals. They fail negative fields,
    // minutes of 60 or more, latitude past 90, a hemisphere letter like X, an empty position, and
    // a checksum that is missing or wrong. A sentence that carries no position at all, such as
    // GSA, passes.
    const Case cases[] = {
        {"RMC with a fix", sentence("GPRMC,080000.00,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A"), true},
        {"RMC of another talker", sentence("GNRMC,080000.00,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A"), true},
        {"RMC without digits after the point", sentence("GPRMC,080000.00,A,3016,N,12009,E,0,0,020315,,,A"), true},
        {"RMC status V", sentence("GPRMC,080000.00,V,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,N"), false},
        {"negative latitude field", sentence("GPRMC,080000.00,A,-3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A"),
         false},
        {"negative longitude field", sentence("GPRMC,080000.00,A,3016.4460,N,-12009.3060,E,10.0,45.0,020315,,,A"),
         false},
        {"latitude minutes of 60", sentence("GPRMC,080000.00,A,3060.0000,N,12009.3060,E,10.0,45.0,020315,,,A"), false},
        {"longitude minutes of 75", sentence("GPRMC,080000.00,A,3016.4460,N,12075.5000,E,10.0,45.0,020315,,,A"), false},
        {"latitude past the pole", sentence("GPRMC,080000.00,A,9100.0000,N,12009.3060,E,10.0,45.0,020315,,,A"), false},
        {"no position", sentence("GPRMC,080000.00,A,,,,,,,020315,,,N"), false},
        {"hemisphere that is none", sentence("GPRMC,080000.00,A,3016.4460,X,12009.3060,E,10.0,45.0,020315,,,A"), false},
        {"wrong checksum", "$GPRMC,080000.00,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A*00", false},
        {"no checksum", "$GPRMC,080000.00,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A", false},
        {"GGA with a fix", sentence("GPGGA,080000.00,3016.4460,N,12009.3060,E,1,08,0.9,12.0,M,7.0,M,,"), true},
        {"GGA without a fix", sentence("GPGGA,080000.00,3016.4460,N,12009.3060,E,0,00,,,M,,M,,"), false},
        {"GGA with minutes of 61", sentence("GPGGA,080000.00,3061.0000,N,12009.3060,E,1,08,0.9,12.0,M,7.0,M,,"), false},
        {"GLL with a fix", sentence("GPGLL,3016.4460,N,12009.3060,E,080000.00,A,A"), true},
        {"GLL without a fix", sentence("GPGLL,3016.4460,N,12009.3060,E,080000.00,V,N"), false},
        {"a sentence without a position", sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), true},
    };
    // The streamed case name and line show which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(NmeaLog::isUsableSentence(c.line), c.usable) << c.what << ": " << c.line.toStdString();
}

struct NmeaReplayTest : ::testing::Test {
    QTemporaryDir dir;
    // Writes the bytes to drive.nmea in the temporary directory, truncating any earlier log, and
    // returns its path.
    QString writeLog(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("drive.nmea"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
};

TEST_F(NmeaReplayTest, BadFixesAreNeverDelivered)
{
    // Four sentences: status V, a negative latitude, minutes of 75, and one good fix. Only the
    // last may arrive. Its 3016.4460 N is 30 + 16.4460/60 = 30.27410 degrees, and its 12009.3060 E
    // is 120 + 9.3060/60 = 120.15510.
    const QByteArray log = sentence("GPRMC,080000.00,V,3116.4460,N,12109.3060,E,10.0,45.0,020315,,,N") + "\r\n"
        + sentence("GPRMC,080000.50,A,-3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A") + "\r\n"
        + sentence("GPRMC,080001.00,A,3075.0000,N,12009.3060,E,10.0,45.0,020315,,,A") + "\r\n"
        + sentence("GPRMC,080001.50,A,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,A") + "\r\n";
    PositioningLocationService service(writeLog(log));
    Listener listener;
    service.setDelegate(&listener);
    service.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listener.fixes.isEmpty(); }, 10000));
    // A condition that is never true just waits the full 300, giving any later fix time to show up
    // before the count is checked.
    TestSupport::waitUntil([] { return false; }, 300);
    service.stop();
    ASSERT_EQ(listener.fixes.size(), 1);
    EXPECT_TRUE(listener.fixes.first().valid);
    EXPECT_NEAR(listener.fixes.first().latitude, 30.27410, 1e-6);
    EXPECT_NEAR(listener.fixes.first().longitude, 120.15510, 1e-6);
}

TEST_F(NmeaReplayTest, ALogWithoutAFixGivesTheNoFixState)
{
    struct Case {
        const char* what;
        QByteArray log;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not NMEA", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"only bad fixes",
         sentence("GPRMC,080000.00,V,3016.4460,N,12009.3060,E,10.0,45.0,020315,,,N") + "\r\n"
             + sentence("GPGGA,080001.00,-3016.4460,N,12009.3060,E,1,08,0.9,12.0,M,7.0,M,,") + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PositioningLocationService service(writeLog(c.log));
        Listener listener;
        service.setDelegate(&listener);
        service.start();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !listener.fixes.isEmpty(); }, 3000));
        TestSupport::waitUntil([] { return false; }, 100);
        ASSERT_EQ(listener.fixes.size(), 1);
        EXPECT_FALSE(listener.fixes.first().valid);
    }
}

TEST(LocationServiceTest, TheConfiguredLogIsWhatCreateReplays)
{
    // The shared Config is swapped in only around create() and restored straight after. This shows
    // the log path is read at create time, and later tests still see the old config.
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
    // While install lives, create() hands out FakeLocationService objects; last() gives the newest
    // one.
    FakeLocationService::Install install;
    std::unique_ptr<LocationService> made = LocationService::create();
    FakeLocationService* fake = install.last();
    ASSERT_EQ(fake, made.get());

    auto listener = std::make_unique<Listener>();
    fake->setDelegate(listener.get());
    fake->script = {LocationFix::at(30.1, 120.1), LocationFix::noFix()};
    // Even before start(), deliverNext() uses up the first scripted fix, which is dropped. That is
    // why the first fix heard after start() is the no-fix.
    EXPECT_TRUE(fake->deliverNext());  // not started: dropped
    EXPECT_TRUE(listener->fixes.isEmpty());

    fake->start();
    fake->deliverNext();
    fake->deliverFix(30.2, 120.2);
    // The script is empty by now, so deliverNext() returns false.
    EXPECT_FALSE(fake->deliverNext());
    ASSERT_EQ(listener->fixes.size(), 2);
    EXPECT_FALSE(listener->fixes.at(0).valid);
    EXPECT_EQ(listener->fixes.at(1).latitude, 30.2);

    listener.reset();  // a delegate that went away is not called
    // With no live delegate, the fix is still kept as lastFix().
    fake->deliverFix(30.3, 120.3);
    EXPECT_EQ(fake->lastFix().latitude, 30.3);
    // Destroying the service clears what last() returns.
    made.reset();
    EXPECT_EQ(install.last(), nullptr);
}

TEST(LocationManagerTest, PermissionRequestsAreNotedInOrder)
{
    LocationManager manager;
    manager.requestAlwaysAuthorization();
    manager.requestWhenInUseAuthorization();
    // Requests are recorded as names, in call order.
    EXPECT_EQ(manager.authorizationRequests(), (QStringList{"always", "whenInUse"}));
}

}  // namespace

/*
 * Tests the app's launch sequence against the local city simulator set up by LaunchFixture. It
 * covers a fresh install's handshake and city load, later launches, re-downloading static data
 * when the checksum changes, handshake retries, failed downloads, badge clearing, older systems
 * and toasts. Each test launches through FakeApplication, then waits on observable state with
 * TestSupport::waitUntil. It then checks the simulator's per-endpoint request log along with what
 * landed in UserDefaults, the current-city table and the static bus database.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Classes/App/CityChooseViewController.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/DB/StartScreenDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Data/ToastHook.h"
#include "LaunchFixture.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/testing/FakeDevice.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Map/MapManager.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tools/citysim/ConfigReplies.h"

namespace {

QString storedChecksum(const QString& code)
{
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecordWithCityCode(code);
    return city ? city->static_data_md5 : QStringLiteral("<none>");
}

class LaunchFlowTest : public LaunchFixture {
protected:
    // The city is complete: its checksum stored and its lines in the static database.
    bool cityCompletes(int timeoutMs = 10000)
    {
        // Polls until isNewDB is true and the stored checksum equals the simulator document's md5.
        // Both must hold at once; the default timeout is 10000.
        const QString code = sim->city().code;
        const QString md5 = sim->city().staticDocumentMd5();
        return TestSupport::waitUntil([&] { return delegate->isNewDB() && storedChecksum(code) == md5; }, timeoutMs);
    }
};

TEST_F(LaunchFlowTest, FreshInstallSignsInLoadsTheEditionCityAndReachesHome)
{
    kavriAppDelegate& app = launch();
    // Before the splash's first frame a new installation writes no file and starts nothing; the
    // tables, map kit, position, handshake and analytics follow that frame.
    EXPECT_FALSE(QFile::exists(AppPaths::documentFile(QStringLiteral("Local_DB_v5.db"))));
    // Right after launch returns there is no map manager and analytics has not started. This shows
    // the later launch work waits for the splash's first frame.
    EXPECT_EQ(app.mapManager(), nullptr);
    EXPECT_EQ(analytics.startCount, 0);
    // launchWorkRan waits until the delegate has a map manager, which marks the later work as
    // done.
    ASSERT_TRUE(launchWorkRan());
    EXPECT_TRUE(QFile::exists(AppPaths::documentFile(QStringLiteral("Local_DB_v5.db"))));

    UIDriver ui(app.window());
    EXPECT_EQ(app.splashViewController()->type(), 0);
    EXPECT_EQ(app.splashViewController()->shownPicture(), QStringLiteral("Default-568h@2x.png"));
    ui.saveScreenshot(QStringLiteral("launch_splash"));

    // The launch's order: screen kept on, permission, map kit, position, analytics.
    EXPECT_TRUE(application.isIdleTimerDisabled());
    // Permission is asked for "always" first, then "whenInUse", in that order.
    EXPECT_EQ(app.locationManager()->authorizationRequests(),
              (QStringList{QStringLiteral("always"), QStringLiteral("whenInUse")}));
    EXPECT_TRUE(app.mapManager()->isStarted());
    ASSERT_NE(locations.last(), nullptr);
    EXPECT_EQ(locations.last()->startCount, 1);
    EXPECT_EQ(analytics.startCount, 1);
    EXPECT_EQ(analytics.startedWithKey, sim->secrets().analyticsKey);
    EXPECT_EQ(analytics.reportPolicy, 6);
    EXPECT_EQ(analytics.channelId, QString());
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("busDBVersion")), 2);

    ASSERT_TRUE(reachesHome());
    ui.saveScreenshot(QStringLiteral("launch_home"));

    // The first-launch handshake is sent exactly once. Its Rr parameter carries the pixel size
    // 640,1136.
    const QList<citysim::LogEntry> first = requests("StartFirst.ashx");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().verdict, QStringLiteral("ok"));
    EXPECT_EQ(first.first().param(QStringLiteral("Brand")), QStringLiteral("苹果"));
    EXPECT_EQ(first.first().param(QStringLiteral("Rr")), QStringLiteral("640,1136"));
    const UserDefaults& defaults = UserDefaults::standard();
    EXPECT_GT(defaults.integerForKey(QStringLiteral("UserId")), 0);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("isNotfirstTime")));
    // valid_md5 holds the area-list checksum that the simulator computes for its city.
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("valid_md5")), citysim::ConfigReplies::areaListMd5(sim->city()));

    const QList<citysim::LogEntry> single = requests("SingleArea.ashx");
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single.first().verdict, QStringLiteral("ok"));
    EXPECT_EQ(single.first().param(QStringLiteral("Area")), sim->city().code);
    const std::optional<AreaDetail> current = CurrenCityDBManager().getRecord();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->code, sim->city().code);
    EXPECT_EQ(app.currentCityCode(), sim->city().code);
    EXPECT_EQ(app.currenSelectedCityName(), sim->city().name);

    // The static data is downloaded once, and its import fills the bus database and the hub
    // points.
    ASSERT_TRUE(cityCompletes());
    const QList<citysim::LogEntry> download = requests("StaticBusData.json");
    ASSERT_EQ(download.size(), 1);
    EXPECT_EQ(download.first().verdict, QStringLiteral("ok"));
    EXPECT_TRUE(FMDBCityStaticBusData().isHaveData());
    EXPECT_FALSE(app.systemPois().isEmpty());
    // The hidden chooser is never shown: the home screen sits right on the splash.
    EXPECT_EQ(app.navigationVctrl()->viewControllers().size(), 2);
}

TEST_F(LaunchFlowTest, NextLaunchIsNormalSendsTheLaterHandshakeAndKeepsCurrentData)
{
    // The first launch runs to completion, then quit waits for background jobs. The log is then
    // cleared so only the second launch's requests are counted.
    launch();
    ASSERT_TRUE(reachesHome());
    ASSERT_TRUE(cityCompletes());
    const int userId = UserDefaults::standard().integerForKey(QStringLiteral("UserId"));
    quit();
    sim->log().clear();

    // The later reply is stored in one go on the main thread; the listener hears of it midway.
    struct ReplyListener : QObject, CallBackDelegate {
        void callbackWithUpdateCurrentCity() override { ++calls; }
        int calls = 0;
    } replyListener;
    kavriAppDelegate& app = launch();
    app.updateCurrentCityDelegate = &replyListener;
    // A launch with a stored city shows splash type 2. A fresh install shows 0, and a later launch
    // without a city shows 1.
    EXPECT_EQ(app.splashViewController()->type(), 2);
    ASSERT_TRUE(reachesHome());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return replyListener.calls == 1; }));
    ASSERT_EQ(requests("StartRecord.ashx").size(), 1);
    const citysim::LogEntry later = requests("StartRecord.ashx").first();
    EXPECT_EQ(later.verdict, QStringLiteral("ok"));
    // The later handshake carries the user id stored by the first launch as mid, and the current
    // city as Area.
    EXPECT_EQ(later.param(QStringLiteral("mid")), QString::number(userId));
    EXPECT_EQ(later.param(QStringLiteral("Area")), sim->city().code);
    EXPECT_TRUE(requests("StartFirst.ashx").isEmpty());

    // The same checksum: nothing is downloaded; the reply's pictures are stored.
    app.waitForStartScreenJobs();
    EXPECT_TRUE(requests("StaticBusData.json").isEmpty());
    EXPECT_TRUE(app.isNewDB());
    const QString defaultBackground = UserDefaults::standard().stringForKey(QStringLiteral("def_bg"));
    EXPECT_EQ(defaultBackground, QStringLiteral("bg1.png"));  // by name, in the documents folder
    EXPECT_TRUE(QFile::exists(AppPaths::documentFile(defaultBackground)));
    EXPECT_EQ(StartScreenDBManager::initWithBG().getAllRecord().size(), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("def_copyright")), QStringLiteral("©嵘洲公交集团"));

    // What else the later reply carries is kept for the city.
    EXPECT_EQ(TLNoticeDBManager().getAllRecord().size(), std::min<qsizetype>(20, sim->city().notices.size()));
    EXPECT_EQ(PoiCategoryDBManager(sim->city().code).getAllRecord().size(), sim->city().placeCategories.size());
    EXPECT_GT(UserDefaults::standard().integerForKey(QStringLiteral("startRecordId")), 0);
    EXPECT_FALSE(HomeCell::unarchiveFind().isEmpty());
}

TEST_F(LaunchFlowTest, ChangedChecksumDownloadsAgainAndStoresItOnlyAfterTheImport)
{
    launch();
    ASSERT_TRUE(reachesHome());
    ASSERT_TRUE(cityCompletes());
    quit();
    const QString code = sim->city().code;
    // Overwriting the stored checksum with "OLDER" makes it differ from the simulator's, so the
    // next launch must download again.
    CurrenCityDBManager().updateCurrentCityWithCity(*CurrenCityDBManager().getRecord(), QStringLiteral("OLDER"));
    sim->log().clear();
    // The fault entry uses kind None, so the reply still succeeds. The test relies on the import
    // lasting long enough to catch isNewDB false.
    sim->faults().set(QStringLiteral("StaticBusData.json"), {citysim::FaultKind::None, 800, QString(), -1});

    kavriAppDelegate& app = launch();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.isNewDB(); }));
    // During the import the stored checksum is empty, neither "OLDER" nor the new one. It is
    // written only once the import completes.
    EXPECT_EQ(storedChecksum(code), QString());
    ASSERT_TRUE(cityCompletes());
    EXPECT_EQ(requests("StaticBusData.json").size(), 1);
    EXPECT_TRUE(FMDBCityStaticBusData().isHaveData());
}

TEST_F(LaunchFlowTest, FirstLaunchWithoutTheCityWaitsAndAsksAgain)
{
    // The first handshake fails; the splash must neither go on without a city nor give up.
    sim->faults().set(QStringLiteral("StartFirst.ashx"), {citysim::FaultKind::Failure, 0, QString(), 1});
    kavriAppDelegate& app = launch();
    // The predicate never holds, so this only lets a second pass. Meanwhile the splash stays on
    // top and no area is requested.
    TestSupport::waitUntil([] { return false; }, 1000);
    EXPECT_EQ(topScreen(), app.splashViewController());
    EXPECT_TRUE(requests("SingleArea.ashx").isEmpty());

    ASSERT_TRUE(reachesHome(10000));
    EXPECT_EQ(requests("StartFirst.ashx").size(), 2);
    // The splash counts one retry, matching the two StartFirst requests.
    EXPECT_EQ(app.splashViewController()->handshakeRetries(), 1);
    EXPECT_EQ(requests("SingleArea.ashx").size(), 1);
}

// Listens for the end of a static-data import.
class ImportListener : public QObject, public CallBackDelegate {
public:
    // Counts end-of-import callbacks.
    void callBack() override { ++calls; }
    int calls = 0;
};

class FailedDownloadTest : public LaunchFlowTest, public ::testing::WithParamInterface<citysim::FaultKind> {};

TEST_P(FailedDownloadTest, MarksNothingComplete)
{
    // Each parameter's fault kind is applied to every download request.
    sim->faults().set(QStringLiteral("StaticBusData.json"), {GetParam(), 0, QString(), -1});
    ImportListener listener;
    kavriAppDelegate& app = launch();
    app.finishLoadlineStationDelegate = &listener;
    ASSERT_TRUE(reachesHome());
    // The end-of-import callback still fires once after a failure. The short wait that follows
    // gives any late write time to appear.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listener.calls == 1; }));
    TestSupport::waitUntil([] { return false; }, 100);
    // Trimmed-empty covers both a missing and a blank checksum: nothing was marked complete.
    EXPECT_TRUE(storedChecksum(sim->city().code).trimmed().isEmpty());
    EXPECT_FALSE(FMDBCityStaticBusData().isHaveData());
}

INSTANTIATE_TEST_SUITE_P(Replies, FailedDownloadTest,
                         ::testing::Values(citysim::FaultKind::Http500, citysim::FaultKind::NotJson,
                                           citysim::FaultKind::Failure));

}  // namespace

namespace {

TEST_F(LaunchFlowTest, LaterLaunchWithoutACitySendsNoHandshakeAndLoadsTheCityFromTheList)
{
    // The flag says this is not the first launch, but no city or city list is stored.
    UserDefaults::standard().setBool(QStringLiteral("isNotfirstTime"), true);
    kavriAppDelegate& app = launch();
    EXPECT_EQ(app.splashViewController()->type(), 1);
    EXPECT_EQ(app.currentCityCode(), QString());
    // No city list is stored either: the splash asks for it, then loads the city.
    ASSERT_TRUE(reachesHome(10000));
    EXPECT_TRUE(requests("StartFirst.ashx").isEmpty());
    EXPECT_TRUE(requests("StartRecord.ashx").isEmpty());
    EXPECT_FALSE(requests("AreaList.ashx").isEmpty());
    EXPECT_EQ(requests("SingleArea.ashx").size(), 1);
    EXPECT_EQ(app.currentCityCode(), sim->city().code);
}

TEST_F(LaunchFlowTest, ApplicationStateCallbacksClearTheBadge)
{
    launch();
    // Entering the foreground resets the badge to 0, and so does receiving a local notification.
    application.setApplicationIconBadgeNumber(3);
    application.enterBackground();
    application.enterForeground();
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    application.setApplicationIconBadgeNumber(2);
    application.receiveLocalNotification(LocalNotification());
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
}

TEST_F(LaunchFlowTest, OlderSystemAsksNoPermissionAndLeavesTheIdleTimer)
{
    FakeDevice older;
    // On system 7.1 the idle timer is left alone and no location manager is made, yet the map kit
    // still starts.
    older.version = QStringLiteral("7.1");
    ScopedService<Device> useDevice(older);
    kavriAppDelegate& app = launch();
    EXPECT_FALSE(application.isIdleTimerDisabled());
    EXPECT_EQ(app.locationManager(), nullptr);
    ASSERT_TRUE(launchWorkRan());
    EXPECT_TRUE(app.mapManager()->isStarted());
}

}  // namespace

namespace {

TEST_F(LaunchFlowTest, DataLayerMessagesShowAsToasts)
{
    launch();
    // ToastHook posts the message to the main thread, so the test waits until a toast appears
    // before reading its text.
    ToastHook::postToMainThread(QStringLiteral("异常啦＋＋＋＋＋＋＋＋"));
    ASSERT_TRUE(TestSupport::waitUntil([] { return Toast::current() != nullptr; }));
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("异常啦＋＋＋＋＋＋＋＋"));
}

// The splash of a new installation, as the rider sees it while the launch's work runs.
using GallerySplash = LaunchFixture;

TEST_F(GallerySplash, Picture)
{
    // A 30-second wait keeps the splash up while the screenshot is taken with the navigation bar
    // hidden.
    SplashViewController::setWaitSeconds(30);  // held on screen for the picture
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    ASSERT_NE(app.splashViewController(), nullptr);
    ui.pump(300);
    ASSERT_TRUE(app.navigationVctrl()->isNavigationBarHidden());
    ui.saveScreenshot(QStringLiteral("splash"));
}

}  // namespace

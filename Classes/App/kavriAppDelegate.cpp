#include "Classes/App/kavriAppDelegate.h"

#include "Classes/App/BackToLocCity.h"
#include "Classes/App/LaunchRules.h"
#include "Classes/App/LocalFilesRepair.h"
#include "Classes/App/LocalTablesMigration.h"
#include "Classes/App/SplashViewController.h"
#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Data/ToastHook.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/Device.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Core/WorkerThread.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Map/MapLocationService.h"
#include "Platform/Map/MapManager.h"
#include "Platform/Share/AnalyticsClient.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"

namespace {
constexpr int kImportGraceMs = 5000;

// Sets aside the shared files damaged since the last run, creates "current_city" when missing
// and migrates the local tables by their layout version; answers the current city's code when
// the migration found one. A folder that cannot be written keeps its files as they are: they
// may well be whole. Any thread.
QString madeAndMigratedLocalTables(bool dataWritable)
{
    if (dataWritable)
        LocalFilesRepair::setAsideDamagedSharedFiles();
    const CurrenCityDBManager cities;
    return LocalTablesMigration::run();
}
}  // namespace

// The launch and the application's state. The handshake, the start-screen pictures, the
// static-data download, the position with the get-off reminder, and the background with the
// URL scheme are in files of their own.

kavriAppDelegate::kavriAppDelegate()
    : _startScreenQueue(std::make_unique<WorkerThread>(QStringLiteral("start-screen"))),
      _stopping(std::make_shared<StopSignal>())
{
    setIsNewDB(true);
    SystemPoisSink::setShared(this);
    _startScreenQueue->start();
}

kavriAppDelegate::~kavriAppDelegate()
{
    // Picture jobs still waiting for an answer give up; the queue then ends. An import that is
    // under way is given a moment to commit; one cut off is rolled back by the database.
    _stopping->stop();
    _localFilesReady.wait();
    stopKeepAlive();
    waitForStaticDataImport(kImportGraceMs);
    ToastHook::install(nullptr);
    _startScreenQueue->quit();
    _startScreenQueue->wait();
    _netWorkUtils.reset();
    if (_mapManager)
        _mapManager->stop();
    if (_bmkLocation)
        _bmkLocation->stopUserLocationService();
    delete _window;
}

kavriAppDelegate* kavriAppDelegate::sharedDelegate()
{
    return dynamic_cast<kavriAppDelegate*>(Application::sharedApplication().delegate());
}

bool kavriAppDelegate::applicationDidFinishLaunchingWithOptions(Application* application, const LaunchOptions& options)
{
    Q_UNUSED(options);
    // A first launch shows the launch picture, a later one its start-screen background: it
    // decodes on a worker thread meanwhile.
    if (!UserDefaults::standard().boolForKey(QStringLiteral("isNotfirstTime")))
        SplashViewController::prefetchLaunchPicture();
    else
        SplashViewController::prefetchStartScreenPicture();
    // 1. The screen stays on; the location permission is asked for.
    if (Device::current().systemVersion().toFloat() >= 8.0f) {
        application->setIdleTimerDisabled(true);
        _locationManager = std::make_unique<LocationManager>();
        _locationManager->requestAlwaysAuthorization();
        _locationManager->requestWhenInUseAuthorization();
    }
    // 2. The window, and the data layer's messages to the rider shown on it.
    _window = new Window();
    ToastHook::install([](const QString& text) { Toast::showText(text); });

    // 3.-5. The local tables, migrated by their layout version, and the splash they call for.
    int splashType = LaunchRules::kSplashFirstLaunch;
    const bool migrated = migrateAndPickSplash(splashType);

    // 6. The splash as the root of the navigation stack. Its view is loaded first, so that its
    // picture decodes on a worker thread while the navigation bar and its fonts are set up.
    _splashViewController = SplashViewController::initWithType(splashType);
    _splashViewController->view();
    _navigationVctrl = NavigationController::initWithRootViewController(_splashViewController);
    _window->setRootViewController(_navigationVctrl);
    _window->makeKeyAndVisible();

    // 7.-10. Map kit, position, handshake, analytics: in this order, once the splash is on
    // screen. None of them is needed for its first frame, nor is tidying the logo table.
    _window->afterFirstFrame([this, migrated] {
        // The local files are readied on a worker: a new installation's are made (the file,
        // its switch to the write-ahead log, its tables), a used installation's logs are started
        // afresh, so that the main thread's commits (the handshake's reply) only append to
        // them. Either waits for the disk, longer than a frame when it is busy; nothing on
        // screen writes to them meanwhile, and the launch goes on once they are ready.
        _localFilesReady = Dispatch::PendingJob([this, migrated] {
            QString migratedCode;
            bool writable = _dataWritable;
            if (migrated) {
                BaseDatabaseUtils::startWriteAheadLog(QString::fromLatin1(BaseDatabaseUtils::kLocalDBName));
                if (const std::optional<AreaDetail> current = CurrenCityDBManager().getRecord()) {
                    // Before the handshake, which downloads the city's data again when it is absent.
                    if (writable)
                        LocalFilesRepair::readyCityFiles(*current);
                    BaseDatabaseUtils::startWriteAheadLog(CityLocalDBName::fileName(current->code));
                }
            } else {
                writable = LocalFilesRepair::canWriteData();
                migratedCode = madeAndMigratedLocalTables(writable);
            }
            Dispatch::toMainThread(this, [this, migratedCode, writable] {
                _dataWritable = writable;
                if (!migratedCode.isEmpty())
                    setCurrentCityCode(migratedCode);
                if (_splashViewController) {
                    _splashViewController->tidyLogoTable();
                    if (!writable)
                        _splashViewController->tellDataCannotBeWritten();
                }
                startLaunchServices();
            });
        });
    });
    return true;
}

void kavriAppDelegate::startLaunchServices()
{
    startMapViewManager();
    startLocating();
    launchInterface();
    AnalyticsClient& analytics = AnalyticsClient::shared();
    analytics.startWithAppkey(Config::shared().value(Config::kAnalyticsKey), AnalyticsClient::kReportPolicySendInterval,
                              QString());
    analytics.setAppVersion(Device::current().appVersion());
}

bool kavriAppDelegate::migrateAndPickSplash(int& splashType)
{
    const bool notFirstTime = UserDefaults::standard().boolForKey(QStringLiteral("isNotfirstTime"));
    if (!notFirstTime) {
        // A first launch reads no table for its splash: the tables are made (or migrated) once
        // the splash is on screen, still before the handshake.
        splashType = LaunchRules::splashType(false, false);
        return false;
    }
    _dataWritable = LocalFilesRepair::canWriteData();
    migrateLocalTables();
    const CurrenCityDBManager cities;
    std::optional<AreaDetail> current;
    if (notFirstTime) {
        current = cities.getRecord();
        if (current)
            _currenSelectedCityName = current->name;
    }
    splashType = LaunchRules::splashType(notFirstTime, current.has_value());
    return true;
}

void kavriAppDelegate::migrateLocalTables()
{
    const QString migratedCode = madeAndMigratedLocalTables(_dataWritable);
    if (!migratedCode.isEmpty())
        setCurrentCityCode(migratedCode);
}

void kavriAppDelegate::applicationDidBecomeActive(Application* application)
{
    sinaweibo()->applicationDidBecomeActive();
    application->setApplicationIconBadgeNumber(0);
}

void kavriAppDelegate::applicationDidReceiveLocalNotification(Application* application, const LocalNotification&)
{
    application->setApplicationIconBadgeNumber(0);
}

void kavriAppDelegate::startMapViewManager()
{
    _mapManager = std::make_unique<MapManager>();
    _mapManager->start(this);
}

void kavriAppDelegate::onGetNetworkState(int state)
{
    Q_UNUSED(state);
}

void kavriAppDelegate::startLocating()
{
    _bmkLocation = std::make_unique<MapLocationService>();
    _bmkLocation->setDelegate(this);
    _bmkLocation->startUserLocationService();
}

void kavriAppDelegate::stopLoacting()
{
    if (_bmkLocation)
        _bmkLocation->stopUserLocationService();
}

void kavriAppDelegate::setCurrentCityCode(const QString& code)
{
    _currentCityCode = code;
    DataContext::setCurrentCityCode(code);
}

void kavriAppDelegate::setIsNewDB(bool isNewDB)
{
    _isNewDB = isNewDB;
    DataContext::setIsNewDB(isNewDB);
}

void kavriAppDelegate::launchInterface()
{
    if (!UserDefaults::standard().boolForKey(QStringLiteral("isNotfirstTime"))) {
        firstTimeLaunch();
        return;
    }
    if (const std::optional<AreaDetail> current = CurrenCityDBManager().getRecord()) {
        setCurrentCityCode(current->code);
        otherTimeslaunch();
    }
}

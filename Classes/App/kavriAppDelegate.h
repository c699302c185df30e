#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include "Classes/App/CallBackDelegate.h"
#include "Classes/App/LocatedCityAsking.h"
#include "Classes/App/SplashViewController.h"
#include "Classes/App/StopSignal.h"
#include "Classes/Data/Model/AreaDetail.h"
#include "Classes/Data/Model/AreaList.h"
#include "Classes/Data/Model/CustomPoi.h"
#include "Classes/Data/Model/HomeCell.h"
#include "Classes/Data/Model/StartScreen.h"
#include "Classes/Data/NetworkUtils.h"
#include "Classes/Data/SystemPoisSink.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/Timer.h"
#include "Platform/Map/MapGeneralDelegate.h"
#include "Platform/Map/MapLocationServiceDelegate.h"
#include "Platform/Map/MapSearchTypes.h"
#include "Platform/Map/UserLocation.h"
#include "Platform/Share/MicroblogClient.h"
#include "Platform/Share/MicroblogClientDelegate.h"
#include "Platform/Share/MicroblogRequestDelegate.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"

class BackToLocCity;
class LocationManager;
class MapLocationService;
class MapManager;
class Window;
class WorkerThread;

// The process-wide service object: it owns the window and the navigation stack, the map kit,
// the position, the current city, the launch handshake and the static-data download, and five
// listener slots through which screens hear of events. Screens reach it through
// sharedDelegate(). Everything here runs on the main thread unless a method says otherwise.
class kavriAppDelegate : public QObject,
                         public ApplicationDelegate,
                         public CallBackDelegate,
                         public SystemPoisSink,
                         public MicroblogClientDelegate,
                         public MicroblogRequestDelegate,
                         private MapGeneralDelegate,
                         private MapLocationServiceDelegate {
    Q_OBJECT
public:
    kavriAppDelegate();
    ~kavriAppDelegate() override;

    // The delegate of the shared application; nullptr when the app was not launched with one.
    static kavriAppDelegate* sharedDelegate();

    // ---- application state
    bool applicationDidFinishLaunchingWithOptions(Application* application, const LaunchOptions& options) override;
    void applicationDidBecomeActive(Application* application) override;
    void applicationWillEnterForeground(Application* application) override;
    void applicationDidReceiveLocalNotification(Application* application, const LocalNotification&) override;
    // While a get-off reminder is armed or a line-at-station screen refreshes, keeps working in
    // the background: a background task and the keep-alive tick on a worker thread.
    void applicationDidEnterBackground(Application* application) override;

    // ---- the URL scheme "kavri://": "wakeupid" names the calling app
    bool applicationOpenURLSourceApplicationAnnotation(Application* application, const QString& url,
                                                       const QString& sourceApplication,
                                                       const QVariant& annotation) override;
    // Other URLs go to the microblog client while a microblog share is under way.
    bool applicationHandleOpenURL(Application* application, const QString& url) override;

    void startMapViewManager();
    void startLocating();
    void stopLoacting();
    // Sends the launch handshake: the first-run one until a first run was answered, otherwise
    // the later one for the current city (nothing without one).
    void launchInterface();

    // ---- launch handshake
    // Sends nothing once a user id is stored: the server registers a user for every such request.
    void firstTimeLaunch();
    void otherTimeslaunch();
    // The delegate's one GET: a new one cancels the one pending.
    void loadDataWithUrlStr(const QUrl& url, void (kavriAppDelegate::*finishAction)(const NetworkRequest&),
                            void (kavriAppDelegate::*failAtion)(const NetworkRequest&));
    // A handshake or static-data request of the delegate is under way.
    bool isLaunchRequestPending() const;
    void didFinishFirtTime(const NetworkRequest& request);
    void didFailFirtTime(const NetworkRequest& request);
    void didFinishOtherTimeLauch(const NetworkRequest& request);
    void didFailOtherTimeLauch(const NetworkRequest& request);
    void finishOtherTimeLauchDoInBackground(const NetworkRequest& request);
    // Stores the list's checksum (when not empty) and its cities (when it has any). Answers
    // whether the list held no city.
    bool saveAreaList(const AreaList& areaList);
    void saveFindData(const QList<QList<HomeCell>>& find);

    // ---- start-screen pictures
    // Queues the pictures' download and storage off the main thread. The jobs of the handshake
    // and of a city choice run one after the other, in the order they were queued.
    void startScreenWithData(const StartScreen& startScreen, bool isReplace);
    // Fetches one picture and stores it as PNG under "bg<id>.png" (type 1) or "logo<id>.png"
    // in the documents folder; answers that file name (what the tables store, so that a moved
    // documents folder keeps its pictures), or the empty text. Blocks its thread: never on the
    // main thread.
    QString filePathWithLoadBgLogoAndSaveWithUrl(const QString& url, int imgId, int imgType);
    // Waits until every queued picture job has run (tests, and the app's end).
    void waitForStartScreenJobs();

    // ---- static bus data
    // Downloads the city's lines and stations and imports them on a thread of their own. The
    // caller has already stored the empty checksum for the city.
    void loadCityBusLineDataWithCity(const AreaDetail& city);
    void didFinishLoadCityBusLine(const NetworkRequest& request, const AreaDetail& city, quint64 download);
    void didFailLoadCityBusLine(const NetworkRequest& request);
    // An import thread is running.
    bool isImporting() const { return _importsRunning->load() > 0; }
    // Waits, at most `timeoutMs`, for running imports to end; answers whether none runs.
    bool waitForStaticDataImport(int timeoutMs);

    // ---- what screens read and set
    Window* window() const { return _window; }
    NavigationController* navigationVctrl() const { return _navigationVctrl; }
    SplashViewController* splashViewController() const { return _splashViewController; }
    LocationManager* locationManager() const { return _locationManager.get(); }
    MapManager* mapManager() const { return _mapManager.get(); }
    MapLocationService* bmkLocation() const { return _bmkLocation.get(); }
    UserLocation userLocation() const { return _userLocation; }

    // The last position; 1 stands for "no fix".
    double lat() const;
    double lon() const;
    void setLat(double lat);
    void setLon(double lon);
    // Both coordinates read above 1. The city centre written in place of a missing fix counts.
    bool isGetLoc() const;
    // A position handed in by hand: taken as a fix, without geocoding.
    void viewDidGetLocatingUser(double lat, double lon);
    // Starts finding the city of the position.
    void geoCityName();
    // The stripped name when a city-list row contains it, else a null text.
    QString setLocationCityName(const QString& name) const;
    // The city list has been stored (by the handshake or the city chooser): a located city that
    // could not be matched for want of a list is asked for again.
    void cityListStored();
    bool isSameCity() const;

    // ---- the get-off reminder
    // Arms it for a station (id 0 disarms); arming again replaces the station.
    void notifyWithoffId(int offId, float offLat, float offLon, const QString& offStaName);
    // Tests the reminder against the position; fires it within the set distance.
    void OffNotify();
    // Fires it: vibration, the alert, the local notification; then disarms.
    void notify();
    int getSettingDis() const;
    bool isOffStationArmed() const;

    // ---- the background keep-alive
    // One tick: fires the registered refresh timer of the line-at-station screen.
    void localNotification();
    // The keep-alive tick runs (between entering the background and coming back).
    bool isKeepAliveRunning() const;
    BackgroundTaskIdentifier backgroundTask() const { return _bgTask; }
    static constexpr double kKeepAliveInterval = 35.0;
    // Tests shorten the interval; 0 or less: the standard one again.
    static void setKeepAliveIntervalForTesting(double seconds);

    QString currentCityCode() const { return _currentCityCode; }
    void setCurrentCityCode(const QString& code);
    QString currenSelectedCityName() const { return _currenSelectedCityName; }
    void setCurrenSelectedCityName(const QString& name) { _currenSelectedCityName = name; }
    QString currentLocationCity() const { return _currentLocationCity; }
    void setCurrentLocationCity(const QString& name) { _currentLocationCity = name; }
    bool isGettingLocationCityName() const { return _locatedCityAsking.isAsking(); }

    bool isNewDB() const { return _isNewDB; }
    void setIsNewDB(bool isNewDB);
    bool isAskedDownloadedMap() const { return _isAskedDownloadedMap; }
    void setIsAskedDownloadedMap(bool asked) { _isAskedDownloadedMap = asked; }

    // The city's hub points; every successful start-up or city reply replaces them.
    QList<CustomPoi> systemPois() const { return _systemPois; }
    void setSystemPois(const QList<CustomPoi>& pois) override { _systemPois = pois; }

    // The get-off station a line-at-station screen shows when it opens: the armed one, 0 once the
    // reminder has fired or been disarmed. The reminder itself is armed and disarmed only
    // through notifyWithoffId.
    int offID() const { return _offID; }
    void setOffID(int offId) { _offID = offId; }
    bool needBackgroundExec() const { return _needBackgroundExec; }
    void setNeedBackgroundExec(bool need) { _needBackgroundExec = need; }
    Timer* busArrayNotifyTimer() const { return _busArrayNotifyTimer; }
    // The line-at-station screen's refresh timer, fired by every keep-alive tick; a timer that
    // is gone (its screen closed) is never fired.
    void setBusArrayNotifyTimer(Timer* timer) { _busArrayNotifyTimer = timer; }
    QString caller() const { return _caller; }
    // Once the rider has gone back to the caller.
    void clearCaller() { _caller.clear(); }
    unsigned shareType() const { return _shareType; }
    void setShareType(unsigned type) { _shareType = type; }
    ViewController* sinaWeiboShareViewController() const { return _sinaWeiboShareViewController; }
    void setSinaWeiboShareViewController(ViewController* controller) { _sinaWeiboShareViewController = controller; }
    QVariantMap userInfo() const { return _userInfo; }
    QVariantList statuses() const { return _statuses; }

    // ---- the microblog client
    // The app makes none: without one supplied, the absent client, which never logs in.
    MicroblogClient* sinaweibo() const;
    void setSinaweibo(std::unique_ptr<MicroblogClient> client);
    void setSinaweiboDelegate(MicroblogClientDelegate* delegate);
    // Keeps the client's log-in (owner-only file, never the user defaults); forgets it.
    void storeAuthData();
    void removeAuthData();
    void microblogDidLogIn(MicroblogClient* client) override;
    void microblogDidLogOut(MicroblogClient* client) override;
    void microblogAccessTokenInvalidOrExpired(MicroblogClient* client, const QString& error) override;
    void requestDidFail(const QString& url, const QString& error) override;
    void requestDidFinishWithResult(const QString& url, const QVariant& result) override;

    // The listener slots: one listener each; setting one replaces the previous. A listener that
    // is a QObject leaves its slot empty when it goes away.
    DelegatePointer<CallBackDelegate> delegate;
    DelegatePointer<CallBackDelegate> finishLoadlineStationDelegate;
    DelegatePointer<CallBackDelegate> locationUpdateCallbackDelegate;
    DelegatePointer<CallBackDelegate> loadWeatherCallbackDelegate;
    DelegatePointer<CallBackDelegate> updateCurrentCityDelegate;

private:
    void onGetNetworkState(int state) override;
    void didUpdateUserLocation(const UserLocation& location) override;

    // False when the tables are left for migrateLocalTables() after the first frame.
    bool migrateAndPickSplash(int& splashType);
    void migrateLocalTables();
    // Map kit, position, handshake, analytics: once the splash is on screen and the local
    // files are ready.
    void startLaunchServices();
    void locationChanged();
    void useCityCentreForMissingFix();
    void didGeocodeLocatedCity(const ReverseGeoCodeResult& result, int errorCode);
    static QStringList cityListNames();
    void stopKeepAlive();
    void endBackgroundTask(BackgroundTaskIdentifier task);
    void didEndStaticDataImport(const AreaDetail& city, quint64 download, int outcome);
    void startStaticDataDownload(const AreaDetail& city);
    void retryStaticDataDownload(const AreaDetail& city, quint64 download);
    void runStartScreenJob(const StartScreen& startScreen, bool isReplace);

    Window* _window = nullptr;  // owned; deleted at teardown
    QPointer<NavigationController> _navigationVctrl;
    QPointer<SplashViewController> _splashViewController;
    // The documents folder and the app's files in it could be written when the launch looked.
    bool _dataWritable = true;
    Dispatch::PendingJob _localFilesReady;  // the local files readied on a worker after the first frame
    std::unique_ptr<LocationManager> _locationManager;
    std::unique_ptr<MapManager> _mapManager;
    std::unique_ptr<MapLocationService> _bmkLocation;
    UserLocation _userLocation;
    double _lat = 0;
    double _lon = 0;
    LocatedCityAsking _locatedCityAsking;  // also tells whether a geocoding is running
    QString _currentLocationCity;
    std::unique_ptr<BackToLocCity> _backToLocCity;
    QString _currentCityCode;
    QString _currenSelectedCityName;
    AreaDetail _currentAreaDetail;
    std::unique_ptr<NetworkUtils> _netWorkUtils;
    bool _isNewDB = true;
    bool _isAskedDownloadedMap = false;
    QList<CustomPoi> _systemPois;

    // The off-station reminder and the background keep-alive.
    int _offid = 0;
    float _offLat = 0;
    float _offLon = 0;
    QString _offStaName;
    int _offID = 0;
    bool _needBackgroundExec = false;
    BackgroundTaskIdentifier _bgTask = kBackgroundTaskInvalid;
    std::unique_ptr<WorkerThread> _keepAlive;  // the worker whose loop runs the tick
    int _testTimer = 0;                        // the tick's timer on it
    quint64 _keepAliveVisit = 0;               // numbers the stays in the background
    QPointer<Timer> _busArrayNotifyTimer;

    QString _caller;
    unsigned _shareType = 0;
    QPointer<ViewController> _sinaWeiboShareViewController;
    QVariantMap _userInfo;
    QVariantList _statuses;
    std::unique_ptr<MicroblogClient> _sinaweibo;

    // Static-data downloads are numbered; only the latest one may mark the city complete.
    quint64 _staticDataDownload = 0;
    // Downloads of the same city tried again after a failure, since its caller started it.
    int _staticDataRetries = 0;
    // The number of the newest download whose import has begun; import threads share it.
    std::shared_ptr<std::atomic<quint64>> _newestImport = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<int>> _importsRunning = std::make_shared<std::atomic<int>>(0);
    // Start-screen jobs run here, one after the other.
    std::unique_ptr<WorkerThread> _startScreenQueue;
    // Set when the delegate goes: picture jobs waiting for an answer return at once.
    std::shared_ptr<StopSignal> _stopping;
};

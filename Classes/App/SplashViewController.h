#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/CityChooseViewController.h"
#include "Classes/Data/Model/City.h"
#include "Platform/Core/Timer.h"

class AlertView;
class ImageView;
class StartScreenDBManager;

// The root of the navigation stack: one full-screen picture for a few seconds, then the home
// screen. On a normal launch the picture is the city's start-screen background; otherwise the
// app's launch picture, and the edition's city is loaded (through a city chooser that is never
// shown) before the home screen comes.
class SplashViewController : public BaseViewController {
    Q_OBJECT
public:
    // 0 first launch, 1 no current city, 2 normal launch (LaunchRules::SplashType).
    static SplashViewController* initWithType(int type);

    // The screen pushed when the splash moves on. Until the home screen is built it is a plain
    // screen titled "嵘洲公交".
    using HomeScreenMaker = std::function<ViewController*()>;
    static void setHomeScreenMaker(HomeScreenMaker maker);
    static ViewController* makeHomeScreen();
    static QString homeTitle() { return QStringLiteral("嵘洲公交"); }

    // How long the picture stays, 3 s; tests shorten it.
    static double waitSeconds();
    static void setWaitSeconds(double seconds);

    int type() const { return _type; }

    // Starts decoding the launch picture for this screen's size (a worker thread decodes it),
    // for a launch that is going to show it.
    static void prefetchLaunchPicture();
    // The same for a launch after the first: the start-screen background it will show (as
    // chosen then; nothing is removed here). The splash takes the picture when it shows that
    // file, and decodes its own otherwise.
    static void prefetchStartScreenPicture();

    // The picture to show from a start-screen table: its file's path, or the empty text.
    // Removes the rows passed over as expired, with their files.
    QString getBgLogoWithBgLogoArray(const StartScreenDBManager& table);
    // A normal launch tidies the logo table as well (its picture is not shown) and keeps its
    // background as drawn for the next launch; the launch runs this once the splash is on screen.
    void tidyLogoTable();
    // Tells the rider, once, that the app's data cannot be written (its folder or files are
    // read-only): the splash may then wait for a city that cannot be stored.
    void tellDataCannotBeWritten();
    static QString dataCannotBeWrittenText() { return QStringLiteral("应用数据无法写入，请检查存储空间和权限。"); }
    // Tells the rider, once, that the network cannot be reached; the splash goes on asking.
    void tellNetworkUnreachable();
    // A server answered again: the loading that alert promised goes on, so the alert goes by
    // itself instead of staying over the home screen until tapped.
    void networkAnswered();
    static QString networkUnreachableText() { return QStringLiteral("网络无法连接，连通后将自动继续加载。"); }
    // The wait, on a thread of its own; then pushViewController on the main thread.
    void sleepToDissmiss();
    // Moves on: the home screen (normal launch), or the edition's city first.
    void pushViewController();
    void dismiss() {}
    bool shouldAutorotate() const override { return false; }
    bool prefersNavigationBarHidden() const override { return true; }

    // What the picture shows: a file path, a launch picture's name, or the empty text.
    QString shownPicture() const { return _shownPicture; }
    CityChooseViewController* cityChooser() const { return _chooser; }
    // Requests sent again, after the one before failed, while waiting for the edition's city:
    // the first-run handshake, the city list or the city's record.
    int handshakeRetries() const { return _retryAttempt; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    explicit SplashViewController(int type);

    void checkForEditionCity();
    void makeChooser();
    void requestEditionCity(const QString& code);

    int _type;
    ImageView* _imageView = nullptr;
    QString _shownPicture;
    bool _movedOn = false;
    QPointer<CityChooseViewController> _chooser;
    QPointer<Timer> _cityWait;
    // Since when no request of the launch has been under way; invalid while one is.
    QElapsedTimer _idleSince;
    QString _listedCityCode;
    QString _editionCityCode;  // the city asked for; empty until then
    bool _cityStored = false;
    bool _toldDataNotWritable = false;
    bool _toldNetworkUnreachable = false;
    QPointer<AlertView> _networkAlert;
    int _retryAttempt = 0;
};

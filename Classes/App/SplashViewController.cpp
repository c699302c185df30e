#include "Classes/App/SplashViewController.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <utility>

#include "Classes/App/CityChooseViewController.h"
#include "Classes/App/LaunchRules.h"
#include "Classes/App/SplashRules.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/StartScreenDBManager.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/Clock.h"
#include "Platform/Core/Device.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/Timer.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"

namespace {

std::atomic<double>& waitSecondsSlot()
{
    static std::atomic<double> seconds{3.0};
    return seconds;
}

SplashViewController::HomeScreenMaker& homeMakerSlot()
{
    static SplashViewController::HomeScreenMaker maker;
    return maker;
}

// The first screen until the real home screen is plugged in: the app's bar and background.
class PlainHomeScreen : public BaseViewController {
protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setTitle(SplashViewController::homeTitle());
    }
    // The splash below it is no screen to go back to.
    void selfNavigationBackItem() override { navigationItem()->setHidesBackButton(true); }
};

ViewController* plainHomeScreen()
{
    return new PlainHomeScreen();
}

// A stored picture's file in the documents folder; empty for a row that names none of ours.
QString pictureFile(const QString& stored)
{
    return SplashRules::storedPictureFile(AppPaths::documentsPath(), stored);
}

// The table's current picture of a normal launch: its file's path, or the empty text. `expired`
// receives the indexes of the rows passed over as expired.
QString currentPicture(const QList<Bg_Logo>& rows, QList<int>* expired = nullptr)
{
    QStringList ends;
    for (const Bg_Logo& row : rows)
        ends.append(row.end);
    const SplashRules::StartScreenPick pick = SplashRules::pickStartScreen(ends, Clock::shared().now());
    if (expired)
        *expired = pick.expired;
    return pick.chosen < 0 ? QString() : pictureFile(rows.at(pick.chosen).path);
}

// The background a normal launch shows: the table's current picture, else the stored default.
QString backgroundOrDefault(const QString& fromTable)
{
    return fromTable.isEmpty() ? pictureFile(UserDefaults::standard().stringForKey(QStringLiteral("def_bg")))
                               : fromTable;
}

// A start-screen background decoding since the launch began.
struct PrefetchedPicture {
    QString path;
    Image image;
};
PrefetchedPicture& prefetchedSlot()
{
    static PrefetchedPicture prefetched;
    return prefetched;
}

// The start-screen background's pixels as the last launch drew them: a later launch reads them
// instead of decoding and scaling the picture's file while its first frame waits.
QString drawnBackgroundCache()
{
    return AppPaths::cachesFile(QStringLiteral("start_screen_background.pixels"));
}

// How often the splash looks for the edition's city while it waits for it.
constexpr double kCityCheckSeconds = 0.25;

}  // namespace

SplashViewController::SplashViewController(int type) : _type(type) {}

SplashViewController* SplashViewController::initWithType(int type)
{
    return new SplashViewController(type);
}

void SplashViewController::setHomeScreenMaker(HomeScreenMaker maker)
{
    homeMakerSlot() = std::move(maker);
}

ViewController* SplashViewController::makeHomeScreen()
{
    const HomeScreenMaker& maker = homeMakerSlot();
    return maker ? maker() : plainHomeScreen();
}

double SplashViewController::waitSeconds()
{
    return waitSecondsSlot().load();
}

void SplashViewController::setWaitSeconds(double seconds)
{
    waitSecondsSlot().store(seconds);
}

void SplashViewController::prefetchLaunchPicture()
{
    const QSizeF pixels = Device::current().screenSize() * Device::current().screenScale();
    Image::named(SplashRules::launchPictureName(pixels));
}

void SplashViewController::prefetchStartScreenPicture()
{
    const QString path = backgroundOrDefault(currentPicture(StartScreenDBManager::initWithBG().getAllRecord()));
    if (!path.isEmpty())
        prefetchedSlot() = {path, Image::fromFile(path, drawnBackgroundCache())};
}

void SplashViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    _imageView = new ImageView(view()->bounds());
    // Taken whatever is shown: a background decoded for nothing is let go.
    const PrefetchedPicture prefetched = std::exchange(prefetchedSlot(), {});

    const QSizeF pixels = Device::current().screenSize() * Device::current().screenScale();
    const QString launchPicture = SplashRules::launchPictureName(pixels);
    if (_type == LaunchRules::kSplashNormal) {
        sleepToDissmiss();
        const QString path = backgroundOrDefault(getBgLogoWithBgLogoArray(StartScreenDBManager::initWithBG()));
        if (path.isEmpty()) {
            _imageView->setImage(Image::named(launchPicture));
            _shownPicture = launchPicture;
        } else {
            // A stored file that cannot be read leaves the picture empty.
            _imageView->setImage(prefetched.path == path ? prefetched.image : Image::fromFile(path, drawnBackgroundCache()));
            _shownPicture = path;
        }
    } else if (_type == LaunchRules::kSplashFirstLaunch || _type == LaunchRules::kSplashNoCity) {
        _imageView->setImage(Image::named(launchPicture));
        _shownPicture = launchPicture;
        sleepToDissmiss();
    }
    view()->addSubview(_imageView);
}

// The base screen's bar colour and back button are not wanted here: the bar is hidden.
void SplashViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void SplashViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

QString SplashViewController::getBgLogoWithBgLogoArray(const StartScreenDBManager& table)
{
    const QList<Bg_Logo> rows = table.getAllRecord();
    QList<int> expired;
    const QString chosen = currentPicture(rows, &expired);
    for (int index : expired) {
        const Bg_Logo& row = rows.at(index);
        table.deleteRecordWithID(row._id, QStringLiteral("_ID"));
        const QString file = pictureFile(row.path);
        if (!file.isEmpty())
            QFile::remove(file);
    }
    return chosen;
}

void SplashViewController::tidyLogoTable()
{
    if (_type == LaunchRules::kSplashNormal) {
        getBgLogoWithBgLogoArray(StartScreenDBManager::initWithLOGO());
        // The background as drawn, for the next launch (nothing when it came from there).
        if (_imageView)
            _imageView->image().saveDrawnPixels();
    }
}

void SplashViewController::tellDataCannotBeWritten()
{
    if (std::exchange(_toldDataNotWritable, true))
        return;
    DialogUtils::createDialogWithDelegate(this, dataCannotBeWrittenText());
}

void SplashViewController::tellNetworkUnreachable()
{
    if (std::exchange(_toldNetworkUnreachable, true))
        return;
    _networkAlert = DialogUtils::createDialogWithDelegate(this, networkUnreachableText());
}

void SplashViewController::networkAnswered()
{
    if (_networkAlert)
        _networkAlert->dismissWithClickedButtonIndex(_networkAlert->cancelButtonIndex(), false);
}

void SplashViewController::sleepToDissmiss()
{
    QPointer<SplashViewController> guard(this);
    const unsigned long ms = static_cast<unsigned long>(waitSeconds() * 1000.0);
    Dispatch::detachThread([guard, ms] {
        QThread::msleep(ms);
        Dispatch::toMainThread([guard] {
            if (guard)
                guard->pushViewController();
        });
    });
}

void SplashViewController::pushViewController()
{
    if (_movedOn)
        return;
    if (_type == LaunchRules::kSplashNormal) {
        _movedOn = true;
        if (NavigationController* nav = navigationController())
            nav->pushViewController(makeHomeScreen(), false);
        return;
    }
    if (_type != LaunchRules::kSplashFirstLaunch && _type != LaunchRules::kSplashNoCity)
        return;
    _movedOn = true;
    _cityWait = Timer::scheduledTimerWithTimeInterval(kCityCheckSeconds, this,
                                                      &SplashViewController::checkForEditionCity, true);
    checkForEditionCity();
}

// The edition's city is loaded before the home screen comes. Until it is stored the splash
// stays and keeps asking: for the city list while it does not name the city (the first-run
// reply is late, failed or lists no such city), then for the city's record. A request under
// way is always let finish; a new try comes only after it failed or timed out, with a growing
// pause.
void SplashViewController::checkForEditionCity()
{
    if (_cityStored) {
        if (_cityWait)
            _cityWait->invalidate();
        return;
    }
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    LaunchRules::CityWait wait;
    wait.isFirstLaunch = _type == LaunchRules::kSplashFirstLaunch;
    wait.userIdStored = UserDefaults::standard().integerForKey(QStringLiteral("UserId")) > 0;
    wait.cityRequested = !_editionCityCode.isEmpty();
    if (!wait.cityRequested) {
        const QList<City> cities = CityDBManager(QString::fromLatin1(CityDBManager::kTableName)).getAllRecord();
        const int index = SplashRules::indexOfEditionCity(cities);
        wait.cityListed = index >= 0;
        if (wait.cityListed)
            _listedCityCode = cities.at(index).code;
    }
    wait.requestPending = (app && app->isLaunchRequestPending()) || (_chooser && _chooser->isRequestPending());
    // A launch without a current city sends no handshake of its own.
    wait.askedNothing = !wait.isFirstLaunch && !_chooser;
    if (wait.requestPending) {
        _idleSince.invalidate();
    } else if (!_idleSince.isValid()) {
        _idleSince.start();
    }
    wait.pauseOver = _idleSince.isValid() && _idleSince.elapsed() >= LaunchRules::handshakeRetryPauseMs(_retryAttempt);

    const LaunchRules::CityWaitStep step = LaunchRules::nextCityWaitStep(wait);
    if (step == LaunchRules::CityWaitStep::Wait)
        return;
    _idleSince.invalidate();
    switch (step) {
    case LaunchRules::CityWaitStep::RequestCity:
        if (wait.cityRequested)
            ++_retryAttempt;
        requestEditionCity(wait.cityRequested ? _editionCityCode : _listedCityCode);
        break;
    case LaunchRules::CityWaitStep::AskFirstRun:
        ++_retryAttempt;
        if (app)
            app->firstTimeLaunch();
        break;
    case LaunchRules::CityWaitStep::AskCityList:
        if (!wait.askedNothing)
            ++_retryAttempt;
        // Making the chooser asks for the list (its view loads at once).
        if (!_chooser)
            makeChooser();
        else
            _chooser->refreshCityChooseAction();
        break;
    case LaunchRules::CityWaitStep::Wait: break;
    }
}

void SplashViewController::makeChooser()
{
    _chooser = CityChooseViewController::initWithIsFirstRun(true);
    _chooser->setParent(this);
    _chooser->view()->setHidden(true);
}

void SplashViewController::requestEditionCity(const QString& code)
{
    _editionCityCode = code;
    // Loading the chooser's view starts its own city-list refresh, which the city request
    // below replaces.
    if (!_chooser)
        makeChooser();
    QPointer<SplashViewController> guard(this);
    _chooser->selectedCityCallback = [guard] {
        if (!guard || guard->_cityStored)
            return;
        guard->_cityStored = true;
        if (guard->_cityWait)
            guard->_cityWait->invalidate();
        if (guard->navigationController())
            guard->navigationController()->pushViewController(makeHomeScreen(), false);
    };
    _chooser->getSingleCityWithCityCode(code);
}

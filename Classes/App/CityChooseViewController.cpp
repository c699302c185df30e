#include "Classes/App/CityChooseViewController.h"

#include "Classes/App/LaunchRequests.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/SingleArea.h"
#include "Classes/Data/ReplyValues.h"
#include "Platform/Core/Config.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/Toast.h"

CityChooseViewController::CityChooseViewController(bool isFirstRun) : _isFirstRun(isFirstRun) {}

CityChooseViewController* CityChooseViewController::initWithIsFirstRun(bool isFirstRun)
{
    auto* chooser = new CityChooseViewController(isFirstRun);
    chooser->view();
    return chooser;
}

void CityChooseViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("城市选择"));
    setUpBarButtonWithType(BarButtonKindRefresh, &CityChooseViewController::refreshCityChooseAction);
    setUpData();
    refreshCityChooseAction();
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->locationUpdateCallbackDelegate = this;
}

void CityChooseViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    if (_isFirstRun)
        navigationItem()->setLeftBarButtonItem(nullptr);
}

void CityChooseViewController::vctrlBack()
{
    dismissViewControllerAnimated(true);
}

void CityChooseViewController::setUpData()
{
    _cities = City::sortedByCode(CityDBManager(QString::fromLatin1(CityDBManager::kTableName)).getAllRecord());
    updataLocationCity();
}

void CityChooseViewController::updataLocationCity()
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    const QString located = app ? app->currentLocationCity() : QString();
    if (located.isEmpty())
        return;
    for (const City& city : std::as_const(_cities)) {
        if (!city.name.isEmpty() && located.contains(city.name))
            _currentLocCityCode = city.code;
    }
}

void CityChooseViewController::callBackWithGeoCityName(const QString& cityName)
{
    Q_UNUSED(cityName);
    updataLocationCity();
}

void CityChooseViewController::loadDataWithUrlStr(const QUrl& url,
                                                  void (CityChooseViewController::*finishAction)(const NetworkRequest&),
                                                  void (CityChooseViewController::*failAtion)(const NetworkRequest&))
{
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
    baseNetworkUtils = std::make_unique<NetworkUtils>();
    baseNetworkUtils->requestWithUrl(url, NetworkUtils::action(this, finishAction),
                                     NetworkUtils::action(this, failAtion), this);
    NetworkActivityIndicator::setVisible(true);
}

void CityChooseViewController::refreshCityChooseAction()
{
    const QString url
        = LaunchRequests::areaListUrl(ServerAddress::configServerBase(), Config::shared().value(Config::kSignSalt));
    loadDataWithUrlStr(QUrl(url), &CityChooseViewController::didFinishAllArea,
                       &CityChooseViewController::didFailAllArea);
}

void CityChooseViewController::didFinishAllArea(const NetworkRequest& request)
{
    NetworkActivityIndicator::setVisible(false);
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply)
        return;
    const AreaList list = AreaList::initWithDictionary(ReplyCheck::payloadOf(*reply));
    const CityDBManager table(QString::fromLatin1(CityDBManager::kTableName));
    if (table.saveCitiesOfAreaList(list))
        setUpData();
}

void CityChooseViewController::didFailAllArea(const NetworkRequest& request)
{
    Q_UNUSED(request);
    NetworkActivityIndicator::setVisible(false);
    // The first-run chooser is never on screen: the splash in front of it tells nothing either.
    if (!_isFirstRun)
        Toast::showText(QStringLiteral("获取失败"));
}

bool CityChooseViewController::isRequestPending() const
{
    return baseNetworkUtils && baseNetworkUtils->hasRequest() && !baseNetworkUtils->networkIsFinish();
}

void CityChooseViewController::getSingleCityWithCityCode(const QString& cityCode)
{
    const LaunchRequests::RiderValues rider = LaunchRequests::RiderValues::stored();
    const QString url = LaunchRequests::singleAreaUrl(ServerAddress::configServerBase(), rider, cityCode,
                                                      Config::shared().value(Config::kSignSalt));
    loadDataWithUrlStr(QUrl(url), &CityChooseViewController::didFinishSingleArea,
                       &CityChooseViewController::didFailSingleArea);
}

void CityChooseViewController::didFailSingleArea(const NetworkRequest& request)
{
    netWorkRequestFail(request);
}

void CityChooseViewController::didFinishSingleArea(const NetworkRequest& request)
{
    NetworkActivityIndicator::setVisible(false);
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply)
        return;
    const std::optional<SingleArea> area = SingleArea::initWithDictionary(*reply);
    if (!area)
        return;
    // Only what the reply gives with the right type is stored. A reply without a city code is
    // no city to choose: nothing of it is stored, as if the request had failed.
    const QJsonObject result = Json::object(*reply, QLatin1StringView("result"));
    const QJsonObject detail = Json::object(result, QLatin1StringView("area_detail"));
    const std::optional<QString> code = ReplyValues::cityCode(detail);
    if (!code)
        return;
    if (result.value(QLatin1StringView("find")).isArray())
        HomeCell::archiveFind(area->find);
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();

    const CurrenCityDBManager table;
    const std::optional<AreaDetail> stored = table.getRecordWithCityCode(*code);
    AreaDetail blank;
    blank.code = *code;
    const AreaDetail city = ReplyValues::refreshedCity(stored.value_or(blank), detail);
    if (app) {
        app->setCurrenSelectedCityName(city.name);
        app->setCurrentCityCode(city.code);
    }
    // The empty checksum goes in before the download starts, so that only the import of this
    // download can store the real one.
    if (stored) {
        if (stored->static_data_md5 == city.static_data_md5) {
            table.updateCurrentCityWithCity(city, city.static_data_md5);
        } else {
            table.updateCurrentCityWithCity(city);
            if (app)
                app->loadCityBusLineDataWithCity(city);
        }
    } else {
        table.saveCity(city);
        if (app)
            app->loadCityBusLineDataWithCity(city);
    }
    table.updateCurrentCityWithCode(city.code);
    // Without pictures in the reply the stored ones stay.
    if (app && result.value(QLatin1StringView("start_screen")).isObject())
        app->startScreenWithData(area->start_screen, true);

    // Each list in one transaction: one sync of the file per list, not one per row.
    if (const std::optional<QList<BusSupport>> sources = ReplyValues::dataSources(detail))
        DataSourceDBManager::initWithCityCode(city.code).replaceAllWith(*sources, city.code);
    if (const std::optional<QList<BaseArea>> categories = ReplyValues::placeCategories(result))
        PoiCategoryDBManager(city.code).replaceAllWith(*categories);

    if (!_isFirstRun)
        dismissViewControllerAnimated(true);
    if (selectedCityCallback)
        selectedCityCallback();
}

#include "Classes/App/CityChooseViewController.h"

#include "Classes/App/LaunchRequests.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/Model/SingleArea.h"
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
    Toast::showText(QStringLiteral("获取失败"));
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
    HomeCell::archiveFind(area->find);
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();

    const AreaDetail& city = area->area_detail;
    if (!city.code.isEmpty()) {
        const CurrenCityDBManager table;
        if (app) {
            app->setCurrenSelectedCityName(city.name);
            app->setCurrentCityCode(city.code);
        }
        // The empty checksum goes in before the download starts, so that only the import of
        // this download can store the real one.
        if (const std::optional<AreaDetail> stored = table.getRecordWithCityCode(city.code)) {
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
    }
    if (app)
        app->startScreenWithData(area->start_screen, true);

    if (!city.code.isEmpty()) {
        const DataSourceDBManager sources = DataSourceDBManager::initWithCityCode(city.code);
        sources.deleteAllRecord();
        for (const BusSupport& support : city.bus)
            sources.saveCity(support, city.code);
        const PoiCategoryDBManager categories(city.code);
        categories.deleteAllRecord();
        for (const BaseArea& category : area->poi_category)
            categories.savePoiCategory(category);
    }

    if (!_isFirstRun)
        dismissViewControllerAnimated(true);
    if (selectedCityCallback)
        selectedCityCallback();
}

#include "Classes/App/kavriAppDelegate.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/LaunchRequests.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/App/SplashViewController.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/StartFirst.h"
#include "Classes/Data/Model/StartRecord.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Data/SystemPoisSink.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/Device.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Window.h"

// The launch handshake: "StartFirst.ashx" until a first run is answered, then
// "StartRecord.ashx" for the current city, and what the delegate keeps of their replies.

namespace {

QString salt()
{
    return Config::shared().value(Config::kSignSalt);
}

// The reply's "result"; empty when it is not an object.
QJsonObject resultOf(const QJsonObject& reply)
{
    return Json::object(reply, QLatin1StringView("result"));
}

void storeStartRecordId(const QJsonObject& result)
{
    if (const int id = Json::idValue(result, QLatin1StringView("id")); id > 0)
        UserDefaults::standard().setInteger(QStringLiteral("startRecordId"), id);
}

}  // namespace

void kavriAppDelegate::firstTimeLaunch()
{
    // The server registers a new user for every first-run request: once a user id is stored
    // the first run has been answered, whatever else its reply lacked.
    if (UserDefaults::standard().integerForKey(QStringLiteral("UserId")) > 0)
        return;
    const Device& device = Device::current();
    LaunchRequests::DeviceValues values;
    values.ver = device.appVersion();
    values.model = device.model();
    values.mac = device.identifierForInstall();
    values.pno = CommonUtils::getCarrier();
    values.rr = _window ? Device::sizeText(_window->frame().size()) : device.windowSizeText();
    const QString url = LaunchRequests::startFirstUrl(ServerAddress::configServerBase(), values, salt());
    loadDataWithUrlStr(QUrl(url), &kavriAppDelegate::didFinishFirtTime, &kavriAppDelegate::didFailFirtTime);
}

void kavriAppDelegate::otherTimeslaunch()
{
    const std::optional<AreaDetail> current = CurrenCityDBManager().getRecord();
    if (!current || current->code.isEmpty())
        return;
    const LaunchRequests::RiderValues rider = LaunchRequests::RiderValues::stored();
    const QString url
        = LaunchRequests::startRecordUrl(ServerAddress::configServerBase(), Device::current().appVersion(),
                                         CommonUtils::getCarrier(), rider, current->code, salt());
    loadDataWithUrlStr(QUrl(url), &kavriAppDelegate::didFinishOtherTimeLauch, &kavriAppDelegate::didFailOtherTimeLauch);
}

void kavriAppDelegate::loadDataWithUrlStr(const QUrl& url,
                                          void (kavriAppDelegate::*finishAction)(const NetworkRequest&),
                                          void (kavriAppDelegate::*failAtion)(const NetworkRequest&))
{
    if (_netWorkUtils)
        _netWorkUtils->cancelRequest();
    _netWorkUtils = std::make_unique<NetworkUtils>();
    _netWorkUtils->requestWithUrl(url, NetworkUtils::action(this, finishAction), NetworkUtils::action(this, failAtion),
                                  this);
}

bool kavriAppDelegate::isLaunchRequestPending() const
{
    return _netWorkUtils && _netWorkUtils->isRequestOut();
}

void kavriAppDelegate::didFinishFirtTime(const NetworkRequest& request)
{
    if (_splashViewController)
        _splashViewController->networkAnswered();
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    const std::optional<StartFirst> first = reply ? StartFirst::initWithDictionary(*reply) : std::nullopt;
    if (!first)
        return;
    const QJsonObject result = resultOf(*reply);
    const int userId = Json::idValue(Json::object(result, QLatin1StringView("muser")), QLatin1StringView("id"));
    if (userId <= 0)
        return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setInteger(QStringLiteral("UserId"), userId);
    storeStartRecordId(result);
    saveAreaList(first->area_list);
    defaults.setBool(QStringLiteral("isNotfirstTime"), true);
    defaults.synchronize();
}

void kavriAppDelegate::didFailFirtTime(const NetworkRequest& request)
{
    // No server answered at all: the splash keeps asking, and the rider should know why it stays.
    if (request.failed && request.statusCode == 0 && _splashViewController)
        _splashViewController->tellNetworkUnreachable();
}

void kavriAppDelegate::didFinishOtherTimeLauch(const NetworkRequest& request)
{
    finishOtherTimeLauchDoInBackground(request);
}

void kavriAppDelegate::didFailOtherTimeLauch(const NetworkRequest& request)
{
    Q_UNUSED(request);
}

void kavriAppDelegate::finishOtherTimeLauchDoInBackground(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    const std::optional<StartRecord> record = reply ? StartRecord::initWithDictionary(*reply) : std::nullopt;
    if (!record)
        return;
    // Only what the reply gives with the right type is stored; what it lacks stays as stored.
    const QJsonObject result = resultOf(*reply);
    if (!record->find.isEmpty())
        saveFindData(record->find);

    const QJsonObject detail = Json::object(result, QLatin1StringView("area_detail"));
    const std::optional<QString> code = ReplyValues::cityCode(detail);
    const CurrenCityDBManager cities;
    if (const std::optional<AreaDetail> current = cities.getRecord()) {
        if (code && *code == current->code) {
            const AreaDetail city = ReplyValues::refreshedCity(*current, detail);
            if (city.static_data_md5 == current->static_data_md5) {
                cities.updateCurrentCityWithCity(city, city.static_data_md5);
            } else {
                // The old lines and stations stay until the new ones are imported: a download
                // that fails must not leave the rider without any. The import replaces them in
                // transactions of its own.
                setIsNewDB(false);
                // The empty checksum goes in before the download starts, so that only the
                // import of this download can store the real one.
                cities.updateCurrentCityWithCity(city);
                loadCityBusLineDataWithCity(city);
            }
        }
    } else if (code) {
        AreaDetail blank;
        blank.code = *code;
        cities.saveCity(ReplyValues::refreshedCity(blank, detail));
    }
    if (CallBackDelegate* listener = updateCurrentCityDelegate.get())
        listener->callbackWithUpdateCurrentCity();

    saveAreaList(record->area_list);
    // Without pictures in the reply the stored ones and their copyright stay.
    if (result.value(QLatin1StringView("start_screen")).isObject())
        startScreenWithData(record->start_screen, false);

    // Each list in one transaction: one sync of the file per list, not one per row.
    FeedbackDBManager().saveFeedbacks(record->feedbck);
    TLNoticeDBManager().saveNotices(record->notices);
    if (const std::optional<QList<BaseArea>> categories = ReplyValues::placeCategories(result))
        PoiCategoryDBManager(CommonUtils::getCurrentCityCode()).replaceAllWith(*categories);
    // Hub points are replaced by every successful reply, with none when it has none.
    SystemPoisSink::deliver(ReplyValues::hubPoints(result));

    storeStartRecordId(result);
    UserDefaults::standard().synchronize();
}

bool kavriAppDelegate::saveAreaList(const AreaList& areaList)
{
    // A list that lost entries is no version of the list: its checksum would make the server
    // think the stored list is current.
    if (areaList.hasUnreadableEntry)
        return true;
    if (!areaList.valid_md5.isEmpty()) {
        UserDefaults::standard().setString(QStringLiteral("valid_md5"), areaList.valid_md5);
        UserDefaults::standard().synchronize();
    }
    const CityDBManager table(QString::fromLatin1(CityDBManager::kTableName));
    const bool stored = table.saveCitiesOfAreaList(areaList);
    if (stored)
        cityListStored();
    return !stored;
}

void kavriAppDelegate::saveFindData(const QList<QList<HomeCell>>& find)
{
    HomeCell::archiveFind(find);
}

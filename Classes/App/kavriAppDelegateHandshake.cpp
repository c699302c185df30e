#include "Classes/App/kavriAppDelegate.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/LaunchRequests.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/FeedbackRecordDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Data/Model/StartFirst.h"
#include "Classes/Data/Model/StartRecord.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/Device.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/Window.h"

// The launch handshake: "StartFirst.ashx" until a first run is answered, then
// "StartRecord.ashx" for the current city, and what the delegate keeps of their replies.

namespace {

QString salt()
{
    return Config::shared().value(Config::kSignSalt);
}

}  // namespace

void kavriAppDelegate::firstTimeLaunch()
{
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

void kavriAppDelegate::didFinishFirtTime(const NetworkRequest& request)
{
    NetworkActivityIndicator::setVisible(false);
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request.responseString);
    const std::optional<StartFirst> first = reply ? StartFirst::initWithDictionary(*reply) : std::nullopt;
    if (!first || first->muser._id == 0)
        return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setInteger(QStringLiteral("UserId"), first->muser._id);
    defaults.setInteger(QStringLiteral("startRecordId"), first->_id);
    saveAreaList(first->area_list);
    defaults.setBool(QStringLiteral("isNotfirstTime"), true);
    defaults.synchronize();
}

void kavriAppDelegate::didFailFirtTime(const NetworkRequest& request)
{
    Q_UNUSED(request);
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
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request.responseString);
    const std::optional<StartRecord> record = reply ? StartRecord::initWithDictionary(*reply) : std::nullopt;
    if (!record)
        return;
    if (!record->find.isEmpty())
        saveFindData(record->find);

    const AreaDetail& detail = record->area_detail;
    const CurrenCityDBManager cities;
    if (const std::optional<AreaDetail> current = cities.getRecord()) {
        if (current->code == detail.code) {
            if (current->static_data_md5 == detail.static_data_md5) {
                cities.updateCurrentCityWithCity(detail, detail.static_data_md5);
            } else {
                setIsNewDB(false);
                FMDBCityStaticBusData().deletedAllData();
                // The empty checksum goes in before the download starts, so that only the
                // import of this download can store the real one.
                cities.updateCurrentCityWithCity(detail);
                loadCityBusLineDataWithCity(detail);
            }
        }
    } else {
        cities.saveCity(detail);
    }
    if (CallBackDelegate* listener = updateCurrentCityDelegate.get())
        listener->callbackWithUpdateCurrentCity();

    saveAreaList(record->area_list);
    startScreenWithData(record->start_screen, false);

    const FeedbackDBManager threads;
    const FeedbackRecordDBManager messages;
    for (const Feedback& thread : record->feedbck) {
        threads.saveFeedback(thread);
        for (const UnloadFeedback& message : thread.unloadList)
            messages.saveunloadFeedback(message, thread.fbid);
    }
    const TLNoticeDBManager notices;
    for (const TLNotice& notice : record->notices)
        notices.saveNotice(notice);
    const PoiCategoryDBManager categories(CommonUtils::getCurrentCityCode());
    categories.deleteAllRecord();
    for (const BaseArea& category : record->poi_category)
        categories.savePoiCategory(category);

    UserDefaults& defaults = UserDefaults::standard();
    defaults.setInteger(QStringLiteral("startRecordId"), record->_id);
    defaults.synchronize();
}

bool kavriAppDelegate::saveAreaList(const AreaList& areaList)
{
    if (!areaList.valid_md5.isEmpty()) {
        UserDefaults::standard().setString(QStringLiteral("valid_md5"), areaList.valid_md5);
        UserDefaults::standard().synchronize();
    }
    const CityDBManager table(QString::fromLatin1(CityDBManager::kTableName));
    return !table.saveCitiesOfAreaList(areaList);
}

void kavriAppDelegate::saveFindData(const QList<QList<HomeCell>>& find)
{
    HomeCell::archiveFind(find);
}

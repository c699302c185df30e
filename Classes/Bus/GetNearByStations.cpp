#include "Classes/Bus/GetNearByStations.h"

#include <QPointer>

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/StationRequests.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Data/Json.h"
#include "Platform/Core/Dispatch.h"

GetNearByStations::GetNearByStations() = default;

GetNearByStations::GetNearByStations(HttpClient& client) : _client(&client) {}

GetNearByStations::~GetNearByStations()
{
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
}

void GetNearByStations::getPoiWithLon(double lon, double lat)
{
    if (!DataContext::isNewDB()) {
        getPoiFromNetWorkWithLon(lon, lat);
        return;
    }
    getPoiFromDBWithLon(lon, lat);
}

void GetNearByStations::getPoiFromDBWithLon(double lon, double lat)
{
    QPointer<GetNearByStations> self(this);
    Dispatch::toWorkerPool([self, lon, lat]() {
        QList<PoiListItem> items;
        {
            FMDBCityStaticBusData db;
            items = db.searchNearByStationWithLat(lat, lon);
        }
        const Poi poi = Poi::initWithArrayPoiListItemArray(items);
        // `self` is only read on the main thread: the job is dropped when the object is gone.
        Dispatch::toMainThread([self, poi, lon, lat]() {
            if (!self)
                return;
            if (poi.list.isEmpty())
                self->getPoiFromNetWorkWithLon(lon, lat);
            else
                self->answer(poi);
        });
    });
}

void GetNearByStations::getPoiFromNetWorkWithLon(double lon, double lat)
{
    if (lon == 0 && lat == 0)
        return;
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
    baseNetworkUtils.reset();
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
    const std::optional<QString> authorization = StationRequests::cityAuthorization(city);
    if (!authorization)
        return;  // no city to ask: the same silence as a failed request
    baseNetworkUtils = _client ? std::make_unique<NetworkUtils>(*_client) : std::make_unique<NetworkUtils>();
    baseNetworkUtils->requestWithUrl(StationRequests::nearbyUrl(city->api.url, lon, lat),
                                     NetworkUtils::action(this, &GetNearByStations::didFinishGetNearPoi),
                                     NetworkUtils::action(this, &GetNearByStations::didFailGetNearPoi), this, nullptr,
                                     *authorization);
}

void GetNearByStations::didFinishGetNearPoi(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    // The envelope's "success" is not judged: a missing list or an unreadable body is an empty
    // list, which tells the screen there is no station here.
    answer(Poi::initWithDictionary(reply ? Json::array(*reply, QLatin1StringView("result")) : QJsonArray()));
}

void GetNearByStations::didFailGetNearPoi(const NetworkRequest&) {}

void GetNearByStations::answer(const Poi& poi)
{
    if (_callback)
        _callback(poi);
}

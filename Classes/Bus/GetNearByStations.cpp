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
    const quint64 number = ++_asked;
    // A server answer still to come is for an older question.
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
    baseNetworkUtils.reset();
    QPointer<GetNearByStations> self(this);
    Dispatch::toWorkerPool([self, lon, lat, number]() {
        QList<PoiListItem> items;
        {
            FMDBCityStaticBusData db;
            items = db.searchNearByStationWithLat(lat, lon);
        }
        const Poi poi = Poi::initWithArrayPoiListItemArray(items);
        // `self` is only read on the main thread: the job is dropped when the object is gone.
        Dispatch::toMainThread([self, poi, lon, lat, number]() {
            // Reads finish in any order: one for a point asked about before the latest is dropped.
            if (!self || number != self->_asked)
                return;
            if (poi.list.isEmpty())
                self->requestFromNetWork(lon, lat);
            else
                self->answer(poi);
        });
    });
}

void GetNearByStations::getPoiFromNetWorkWithLon(double lon, double lat)
{
    ++_asked;
    requestFromNetWork(lon, lat);
}

void GetNearByStations::requestFromNetWork(double lon, double lat)
{
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
    baseNetworkUtils.reset();
    if (lon == 0 && lat == 0)
        return;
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
    // A server that failed, or sent something that is no reply, said nothing about the stations
    // here: the owner keeps what it shows, as when no reply came at all.
    const std::optional<QJsonObject> reply
        = request.hasSuccessStatus() ? ReplyCheck::replyObject(request) : std::nullopt;
    if (!reply) {
        didFailGetNearPoi(request);
        return;
    }
    // The envelope's "success" is not judged: a reply without a list is an empty list, which
    // tells the screen there is no station here.
    answer(Poi::initWithDictionary(Json::array(*reply, QLatin1StringView("result"))));
}

void GetNearByStations::didFailGetNearPoi(const NetworkRequest&)
{
    if (_failed)
        _failed();
}

void GetNearByStations::answer(const Poi& poi)
{
    if (_callback)
        _callback(poi);
}

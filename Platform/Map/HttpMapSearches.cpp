/*
 * Sends the map server's three searches as GET requests and turns their JSON replies into the
 * kit's result records. Each client builds its URL under the base with MapEndpoints::url and
 * returns false when that fails, sending nothing. HttpRequests::get attaches the timeout, size cap
 * and awaited flag, keeps the request id in _running until the reply or a cancel, and passes
 * MapReply::read's code and result object to the client's callback. The callback parses with
 * MapReplyParse, turns an empty success into MapSearchResultNotFound, and calls deliver with the
 * search's number.
 */
#include "Platform/Map/HttpMapSearches.h"

#include <QJsonArray>
#include <QPointer>

#include "Platform/Map/MapEndpoints.h"
#include "Platform/Map/MapReply.h"

namespace {
constexpr double kTimeoutSeconds = 15;
constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
}  // namespace

// ---------------------------------------------------------------- requests

HttpRequests::HttpRequests(QUrl base, HttpClient* client)
    : _base(base.isEmpty() ? MapEndpoints::baseUrl() : std::move(base)), _client(client ? client : &HttpClient::mapKit())
{
}

HttpRequests::~HttpRequests()
{
    // The reply callbacks capture this, so requests still running are cancelled with it.
    cancelAll();
}

void HttpRequests::cancelAll()
{
    for (HttpClient::RequestId id : std::as_const(_running))
        _client->cancel(id);
    _running.clear();
}

void HttpRequests::get(QObject* owner, const QUrl& url, std::function<void(int, const QJsonObject&)> done)
{
    HttpRequest request = HttpRequest::get(url);
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = kMaxReplyBytes;
    // An address, a walk or a place is what the rider waits for: never behind the map's tiles.
    request.awaited = true;
    // If the owner is gone when the reply comes, the callback returns without touching this or
    // calling done.
    QPointer<QObject> guard(owner);
    // send returns the id only after the callback exists, so the callback reads it through this
    // shared cell to take itself out of _running.
    auto id = std::make_shared<HttpClient::RequestId>(0);
    *id = _client->send(request, [this, guard, id, done = std::move(done)](const HttpResponse& response) {
        if (!guard)
            return;
        _running.remove(*id);
        QJsonObject result;
        const int code = MapReply::read(response, &result);
        done(code, result);
    });
    // Recorded so cancelAll can reach the request.
    _running.insert(*id);
}

// ---------------------------------------------------------------- parsing

namespace MapReplyParse {

ReverseGeoCodeResult reverseGeocode(const QJsonObject& r)
{
    ReverseGeoCodeResult out;
    // The coordinate's success is ignored, so an address without a location still comes back.
    MapReply::coordinate(r.value(QLatin1String("location")), &out.location);
    out.address = MapReply::text(r, "address");
    out.addressDetail.province = MapReply::text(r, "province");
    out.addressDetail.city = MapReply::text(r, "city");
    out.addressDetail.district = MapReply::text(r, "district");
    out.addressDetail.streetName = MapReply::text(r, "street");
    out.addressDetail.streetNumber = MapReply::text(r, "street_number");
    return out;
}

PoiResult places(const QJsonObject& r)
{
    PoiResult out;
    for (const QJsonValue& v : r.value(QLatin1String("places")).toArray()) {
        const QJsonObject p = v.toObject();
        PoiInfo info;
        if (!MapReply::coordinate(p.value(QLatin1String("location")), &info.pt))
            continue;  // a place the map cannot show is of no use to the rider
        info.uid = MapReply::text(p, "uid");
        info.name = MapReply::text(p, "name");
        info.address = MapReply::text(p, "address");
        info.city = MapReply::text(p, "city");
        info.category = MapReply::text(p, "category");
        out.poiInfoList.append(info);
    }
    // The counts describe the places kept; if the server says total 0 while sending three,
    // totalPoiNum becomes 3 and pageNum 1.
    out.currPoiNum = int(out.poiInfoList.size());
    out.totalPoiNum = std::max(MapReply::intValue(r, "total"), out.currPoiNum);
    // A negative page becomes 0.
    out.pageIndex = std::max(0, MapReply::intValue(r, "page"));
    out.pageNum = std::max(MapReply::intValue(r, "page_count"), out.currPoiNum > 0 ? 1 : 0);
    return out;
}

WalkingRouteResult walkingRoutes(const QJsonObject& r)
{
    WalkingRouteResult out;
    for (const QJsonValue& v : r.value(QLatin1String("routes")).toArray()) {
        const QJsonObject o = v.toObject();
        WalkingRouteLine line;
        line.distance = std::max(0, MapReply::intValue(o, "distance"));
        line.duration = RouteDuration::fromSeconds(MapReply::intValue(o, "duration"));
        // A route missing either end is dropped entirely, steps and all.
        if (!MapReply::coordinate(o.value(QLatin1String("start")), &line.starting)
            || !MapReply::coordinate(o.value(QLatin1String("end")), &line.terminal))
            continue;
        for (const QJsonValue& sv : o.value(QLatin1String("steps")).toArray()) {
            const QJsonObject s = sv.toObject();
            WalkingStep step;
            step.points = MapReply::pointList(s.value(QLatin1String("points")));
            // A step without an entrance starts at its first point; with neither it is skipped.
            if (!MapReply::coordinate(s.value(QLatin1String("entrance")), &step.entrace)) {
                if (step.points.isEmpty())
                    continue;
                step.entrace = step.points.first();
            }
            step.entraceInstruction = MapReply::text(s, "instruction");
            // A missing bearing reads as 0.
            step.direction = directionFromBearing(s.value(QLatin1String("bearing")).toDouble());
            step.distance = std::max(0, MapReply::intValue(s, "distance"));
            line.steps.append(step);
        }
        out.routes.append(line);
    }
    return out;
}

}  // namespace MapReplyParse

// ---------------------------------------------------------------- clients

HttpReverseGeocoder::HttpReverseGeocoder(QUrl base, HttpClient* client) : _http(std::move(base), client) {}

bool HttpReverseGeocoder::start(quint64 number, const GeoCoordinate& p)
{
    const QUrl url = MapEndpoints::url(_http.base(), QStringLiteral("geocode/reverse"),
                                       {{QStringLiteral("lat"), MapEndpoints::degreesText(p.latitude)},
                                        {QStringLiteral("lon"), MapEndpoints::degreesText(p.longitude)}});
    if (url.isEmpty())
        return false;
    _http.get(this, url, [this, number](int code, const QJsonObject& result) {
        // On an error the record is empty and the code is passed on.
        deliver(number, code == MapSearchNoError ? MapReplyParse::reverseGeocode(result) : ReverseGeoCodeResult(), code);
    });
    return true;
}

HttpPlaceSearch::HttpPlaceSearch(QUrl base, HttpClient* client) : _http(std::move(base), client) {}

bool HttpPlaceSearch::start(quint64 number, const CitySearchOption& o)
{
    const QUrl url = MapEndpoints::url(_http.base(), QStringLiteral("place/search"),
                                       {{QStringLiteral("city"), o.city},
                                        {QStringLiteral("keyword"), o.keyword},
                                        {QStringLiteral("page"), QString::number(o.pageIndex)},
                                        {QStringLiteral("page_size"), QString::number(o.pageCapacity)}});
    if (url.isEmpty())
        return false;
    // Copied because the lambda outlives the option reference.
    const int capacity = o.pageCapacity;
    _http.get(this, url, [this, number, capacity](int code, const QJsonObject& result) {
        PoiResult places;
        if (code == MapSearchNoError) {
            places = MapReplyParse::places(result);
            // Never more than was asked for, whatever the server sends.
            while (places.poiInfoList.size() > capacity)
                places.poiInfoList.removeLast();
            // Only the count of this page is redone; total and page count stay as parsed.
            places.currPoiNum = int(places.poiInfoList.size());
            if (places.poiInfoList.isEmpty())
                code = MapSearchResultNotFound;
        }
        deliver(number, places, code);
    });
    return true;
}

HttpWalkingRouteSearch::HttpWalkingRouteSearch(QUrl base, HttpClient* client) : _http(std::move(base), client) {}

bool HttpWalkingRouteSearch::start(quint64 number, const GeoCoordinate& from, const GeoCoordinate& to)
{
    const QUrl url = MapEndpoints::url(_http.base(), QStringLiteral("route/walking"),
                                       {{QStringLiteral("from_lat"), MapEndpoints::degreesText(from.latitude)},
                                        {QStringLiteral("from_lon"), MapEndpoints::degreesText(from.longitude)},
                                        {QStringLiteral("to_lat"), MapEndpoints::degreesText(to.latitude)},
                                        {QStringLiteral("to_lon"), MapEndpoints::degreesText(to.longitude)}});
    if (url.isEmpty())
        return false;
    _http.get(this, url, [this, number](int code, const QJsonObject& result) {
        WalkingRouteResult routes;
        if (code == MapSearchNoError) {
            routes = MapReplyParse::walkingRoutes(result);
            // A reply with no usable route is reported as not found, like an empty place search.
            if (routes.routes.isEmpty())
                code = MapSearchResultNotFound;
        }
        deliver(number, routes, code);
    });
    return true;
}

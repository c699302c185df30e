/*
 * Serves the map and weather paths on one host. The constructor registers each path or path
 * pattern with a handler. Each handler reads its query from the Call, asks the geography, the tile
 * renderer or the offline store, and returns a Reply. JSON answers share one envelope: status 0
 * with a result, 1 when nothing is found (still HTTP 200), and 2 for bad input with HTTP 400.
 * Tiles and packages are sent as bytes with an ETag, and package downloads honour a single byte
 * range.
 */
#include "tools/citysim/MapServer.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

#include "tools/citysim/City.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/OfflineMaps.h"
#include "tools/citysim/SimContext.h"
#include "tools/citysim/WeatherReplies.h"
#include "tools/citysim/TileRenderer.h"
#include "tools/citysim/WalkingRoute.h"

namespace citysim {
namespace {

// The largest page size for place search; it is also the default when page_size is absent, and
// larger requests are clamped to it.
constexpr int kPageCapacity = 10;

// The envelope code decides the verdict (0 ok, 1 none, any other bad-request), and only code 0
// carries a result.
Reply mapReply(int status, const QString& message, const QJsonObject& result = {}, int http = 200)
{
    QJsonObject body{{QStringLiteral("status"), status}, {QStringLiteral("message"), message}};
    if (status == 0)
        body.insert(QStringLiteral("result"), result);
    Reply r = Reply::json(body);
    r.status = http;
    r.verdict = status == 0 ? QStringLiteral("ok") : status == 1 ? QStringLiteral("none") : QStringLiteral("bad-request");
    return r;
}

Reply ok(const QJsonObject& result)
{
    return mapReply(0, QString(), result);
}
Reply none(const QString& message)
{
    return mapReply(1, message);
}
Reply bad(const QString& message)
{
    return mapReply(2, message, {}, 400);
}

// A single point is an object with lat and lon; pointList gives [lon, lat] pairs for geometry.
QJsonObject point(const GeoPoint& p)
{
    return {{QStringLiteral("lat"), p.lat}, {QStringLiteral("lon"), p.lon}};
}

QJsonArray pointList(const QList<GeoPoint>& points)
{
    QJsonArray list;
    for (const GeoPoint& p : points)
        list.append(QJsonArray{p.lon, p.lat});
    return list;
}

// A coordinate from two query fields; false when either is missing or not a finite number.
bool readPoint(const Call& call, const QString& latName, const QString& lonName, GeoPoint* out)
{
    bool latOk = false;
    bool lonOk = false;
    out->lat = call.param(latName).toDouble(&latOk);
    out->lon = call.param(lonName).toDouble(&lonOk);
    return latOk && lonOk && std::isfinite(out->lat) && std::isfinite(out->lon) && std::abs(out->lat) <= 90
        && std::abs(out->lon) <= 180;
}

}  // namespace

MapServer::MapServer(SimContext& context, const TileRenderer& tiles, OfflineMaps& offline)
    : _context(context), _tiles(tiles), _offline(offline), _host(QStringLiteral("map"), context.faults, context.log)
{
    _host.getPattern(QStringLiteral("/map/tiles/"), "[0-9]{1,2}/[0-9]{1,7}/[0-9]{1,7}\\.png", QStringLiteral("tiles"),
                     [this](const Call& call) { return tile(call); });
    _host.get(QStringLiteral("/map/geocode/reverse"), QStringLiteral("geocode"),
              [this](const Call& call) { return reverseGeocode(call); });
    _host.get(QStringLiteral("/map/place/search"), QStringLiteral("place"),
              [this](const Call& call) { return placeSearch(call); });
    _host.get(QStringLiteral("/map/route/walking"), QStringLiteral("walking"),
              [this](const Call& call) { return walking(call); });
    _host.get(QStringLiteral("/map/offline/cities"), QStringLiteral("offline/cities"),
              [this](const Call& call) { return offlineCities(call); });
    _host.getPattern(QStringLiteral("/map/offline/packages/"), "[0-9]{1,9}\\.mbtiles", QStringLiteral("offline/package"),
                     [this](const Call& call) { return offlinePackage(call); });
    // The public weather service shares this port: its two paths, by weather code.
    const auto weather = [](bool forecast) {
        return [forecast](const Call& call) {
            if (WeatherReplies::codeOfPath(call.path) != WeatherReplies::kCityWeatherCode)
                return Reply::failure(QStringLiteral("not found"), QStringLiteral("unknown-path"), 404);
            const QString city = QStringLiteral("嵘洲");
            return Reply::json(forecast ? WeatherReplies::forecast(city) : WeatherReplies::current(city));
        };
    };
    // /data/sk/N.html gives the current weather and /data/N.html the forecast.
    _host.getPattern(QStringLiteral("/data/sk/"), "[0-9]{1,10}\\.html", QStringLiteral("weather/sk"), weather(false));
    _host.getPattern(QStringLiteral("/data/"), "[0-9]{1,10}\\.html", QStringLiteral("weather/forecast"), weather(true));
}

Reply MapServer::tile(const Call& call)
{
    // The path is parsed again to get the numbers. On no match the captures read as 0, and the
    // hasMatch check refuses them.
    static const QRegularExpression kPath(QStringLiteral("^/map/tiles/(\\d+)/(\\d+)/(\\d+)\\.png$"));
    const QRegularExpressionMatch m = kPath.match(call.path);
    const int z = m.captured(1).toInt();
    const int x = m.captured(2).toInt();
    const int y = m.captured(3).toInt();
    if (!m.hasMatch() || !TileRenderer::validTile(z, x, y)) {
        Reply r = Reply::bytes("no such tile", "text/plain; charset=utf-8");
        r.status = 404;
        r.verdict = QStringLiteral("no-tile");
        return r;
    }
    const TileRenderer::Tile t = _tiles.tile(z, x, y);
    Reply r;
    r.contentType = "image/png";
    // These headers are set before the 304 check, so a not-modified answer still carries the ETag
    // and the cache lifetime.
    r.headers = {{"Cache-Control", "public, max-age=86400"}, {"ETag", t.etag}};
    const QString seen = call.header(QStringLiteral("If-None-Match"));
    // The check matches when the tile's ETag equals one comma-separated entry of If-None-Match
    // exactly.
    if (!seen.isEmpty() && seen.split(QLatin1Char(',')).contains(QString::fromLatin1(t.etag), Qt::CaseSensitive)) {
        r.status = 304;
        r.verdict = QStringLiteral("not-modified");
        return r;
    }
    // Only a full answer carries the PNG bytes.
    r.body = t.png;
    return r;
}

Reply MapServer::reverseGeocode(const Call& call)
{
    GeoPoint p;
    if (!readPoint(call, QStringLiteral("lat"), QStringLiteral("lon"), &p))
        return bad(QStringLiteral("lat and lon are needed"));
    const Address a = _context.city.geography().reverseGeocode(p);
    // An empty text means no street lies within kOffMapMetres of the point.
    if (a.text.isEmpty())
        return none(QStringLiteral("no address"));
    return ok({{QStringLiteral("location"), point(p)},
               {QStringLiteral("address"), a.text},
               {QStringLiteral("province"), a.province},
               {QStringLiteral("city"), a.city},
               {QStringLiteral("district"), a.district},
               {QStringLiteral("street"), a.street},
               {QStringLiteral("street_number"), a.streetNumber}});
}

Reply MapServer::placeSearch(const Call& call)
{
    const Geography& geo = _context.city.geography();
    const QString keyword = call.param(QStringLiteral("keyword")).trimmed();
    bool pageOk = true;
    bool sizeOk = true;
    // A missing page means 0 and a missing page_size means kPageCapacity; text that is not a
    // number fails toInt and the request is refused.
    const int page = call.has(QStringLiteral("page")) ? call.param(QStringLiteral("page")).toInt(&pageOk) : 0;
    const int asked = call.has(QStringLiteral("page_size")) ? call.param(QStringLiteral("page_size")).toInt(&sizeOk)
                                                            : kPageCapacity;
    if (keyword.isEmpty() || !pageOk || !sizeOk || page < 0 || asked < 1)
        return bad(QStringLiteral("city, keyword, page and page_size are needed"));
    // Example: page_size 50 becomes 10.
    const int pageSize = std::min(asked, kPageCapacity);
    QString city = call.param(QStringLiteral("city")).trimmed();
    // A trailing 市 is dropped, so the full and the short city name both match shortName.
    if (city.endsWith(QStringLiteral("市")))
        city.chop(1);
    if (city != geo.shortName)
        return none(QStringLiteral("unknown city"));

    // Names that hold the keyword first, then addresses that do, each in the map's order.
    QList<const MapPlace*> hits;
    for (const MapPlace& p : geo.places) {
        if (p.name.contains(keyword, Qt::CaseInsensitive))
            hits.append(&p);
    }
    // This pass takes address matches only, so a place whose name already matched is not listed
    // twice.
    for (const MapPlace& p : geo.places) {
        if (!p.name.contains(keyword, Qt::CaseInsensitive) && p.address.contains(keyword, Qt::CaseInsensitive))
            hits.append(&p);
    }
    // The product is taken in 64 bits so a huge page number cannot overflow. Example: page 2 with
    // size 10 starts at hit 20.
    const qint64 first = qint64(page) * pageSize;
    // A page past the last hit answers "nothing found" rather than an empty list.
    if (hits.isEmpty() || first >= hits.size())
        return none(QStringLiteral("nothing found"));
    QJsonArray places;
    for (qint64 k = first; k < std::min<qint64>(hits.size(), first + pageSize); ++k) {
        const MapPlace& p = *hits[k];
        places.append(QJsonObject{{QStringLiteral("uid"), p.uid},
                                  {QStringLiteral("name"), p.name},
                                  {QStringLiteral("address"), p.address},
                                  {QStringLiteral("city"), geo.cityName},
                                  {QStringLiteral("category"), p.category},
                                  {QStringLiteral("location"), point(p.pos)}});
    }
    const int total = int(hits.size());
    return ok({{QStringLiteral("total"), total},
               {QStringLiteral("page"), page},
               {QStringLiteral("page_size"), pageSize},
               {QStringLiteral("page_count"), (total + pageSize - 1) / pageSize},
               {QStringLiteral("places"), places}});
}

Reply MapServer::walking(const Call& call)
{
    GeoPoint from;
    GeoPoint to;
    if (!readPoint(call, QStringLiteral("from_lat"), QStringLiteral("from_lon"), &from)
        || !readPoint(call, QStringLiteral("to_lat"), QStringLiteral("to_lon"), &to))
        return bad(QStringLiteral("from_lat, from_lon, to_lat and to_lon are needed"));
    const std::optional<WalkingRoute> route = walkingRoute(_context.city.geography(), from, to);
    // When walkingRoute finds no route, the reply is status 1, not an HTTP error.
    if (!route)
        return none(QStringLiteral("no route"));
    QJsonArray steps;
    for (const WalkingStep& s : route->steps) {
        steps.append(QJsonObject{{QStringLiteral("entrance"), point(s.entrance)},
                                 {QStringLiteral("bearing"), s.bearing},
                                 {QStringLiteral("distance"), s.distance},
                                 {QStringLiteral("instruction"), s.instruction},
                                 {QStringLiteral("points"), pointList(s.points)}});
    }
    const QJsonObject r{{QStringLiteral("distance"), route->distance},
                        {QStringLiteral("duration"), route->duration},
                        {QStringLiteral("start"), point(route->start)},
                        {QStringLiteral("end"), point(route->end)},
                        {QStringLiteral("steps"), steps}};
    // The reply always holds a single route.
    return ok({{QStringLiteral("routes"), QJsonArray{r}}});
}

Reply MapServer::offlineCities(const Call&)
{
    QJsonArray cities;
    for (const OfflineCity& c : _offline.cities()) {
        const auto package = _offline.package(c.id);
        // Cities without a package are left out; when none remain, the reply is status 1.
        if (!package)
            continue;
        cities.append(QJsonObject{
            {QStringLiteral("id"), c.id},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("size"), double(package->bytes.size())},
            {QStringLiteral("version"), package->version},
            {QStringLiteral("sha256"), package->sha256},
            {QStringLiteral("url"), QStringLiteral("offline/packages/%1.mbtiles").arg(c.id)},
            {QStringLiteral("min_zoom"), c.minZoom},
            {QStringLiteral("max_zoom"), c.maxZoom},
            {QStringLiteral("bounds"), QJsonArray{c.bounds.minLon, c.bounds.minLat, c.bounds.maxLon, c.bounds.maxLat}},
        });
    }
    if (cities.isEmpty())
        return none(QStringLiteral("no offline maps"));
    return ok({{QStringLiteral("cities"), cities}});
}

Reply MapServer::offlinePackage(const Call& call)
{
    static const QRegularExpression kPath(QStringLiteral("^/map/offline/packages/(\\d+)\\.mbtiles$"));
    const QRegularExpressionMatch m = kPath.match(call.path);
    // A path that doesn't match gives no package and a 404.
    const auto package = m.hasMatch() ? _offline.package(m.captured(1).toInt()) : nullptr;
    if (!package) {
        Reply r = Reply::bytes("no such package", "text/plain; charset=utf-8");
        r.status = 404;
        r.verdict = QStringLiteral("no-package");
        return r;
    }
    const qint64 size = package->bytes.size();
    // The ETag is the package's sha256 in quotes; If-Range is compared against it.
    const QByteArray etag = '"' + package->sha256.toLatin1() + '"';
    Reply r = Reply::bytes(package->bytes, "application/vnd.sqlite3");
    r.headers = {{"ETag", etag}, {"Accept-Ranges", "bytes"}};

    // One range "bytes=N-" or "bytes=N-M"; anything else is ignored and the whole file sent.
    static const QRegularExpression kRange(QStringLiteral("^bytes=(\\d{1,18})-(\\d{0,18})$"));
    const QRegularExpressionMatch range = kRange.match(call.header(QStringLiteral("Range")).trimmed());
    const QString ifRange = call.header(QStringLiteral("If-Range")).trimmed();
    // With no usable Range, or an If-Range that names another ETag, the whole file goes out with
    // status 200, so a resumed download of a changed package starts again.
    if (!range.hasMatch() || (!ifRange.isEmpty() && ifRange != QString::fromLatin1(etag)))
        return r;
    const qint64 from = range.captured(1).toLongLong();
    // "bytes=N-" runs to the last byte.
    qint64 to = range.captured(2).isEmpty() ? size - 1 : range.captured(2).toLongLong();
    if (from >= size || to < from) {
        r.status = 416;
        r.body.clear();
        r.verdict = QStringLiteral("bad-range");
        r.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
        return r;
    }
    // The end is clamped: "bytes=900-5000" of 1000 bytes sends 900 to 999, which is 100 bytes,
    // with Content-Range "bytes 900-999/1000".
    to = std::min(to, size - 1);
    r.status = 206;
    r.body = package->bytes.mid(from, to - from + 1);
    r.headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/'
                                           + QByteArray::number(size)});
    return r;
}

}  // namespace citysim

/*
 * Tests the simulator's map HTTP server: tiles, reverse geocoding, place search, walking routes
 * and offline tile packages. `MapServerTest` starts a simulator and compares each HTTP answer with
 * what the in-process `Geography` and `TileRenderer` give for the same input. `OfflineTest` builds
 * a `CitySim` with its own temporary map folder and zooms 12–13 only. It fetches the offline
 * catalogue during setup and keeps the first city and its package URL for the tests. The JSON
 * `status` field is expected to be 0 on success, 1 when nothing is found or a point lies off the
 * map, and 2 for missing or malformed parameters.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <future>
#include <sqlcipher/sqlite3.h>

#include "Platform/Db/Database.h"
#include "SimClient.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/TileRenderer.h"

using namespace citysim;

namespace {

QString number(double v)
{
    return QString::number(v, 'f', 7);
}

// Slow builds (the sanitizers) draw and search slowly; the answers are still judged in full.
constexpr int kPatienceMs = 30000;

class MapServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion inside `SetUp` ends the test when no simulator started.
        ASSERT_TRUE(sim = SimClient::startedSim());
        sim->city().geography();  // made here, not inside the first request's time-out
    }

    // Joins the map server's base URL with a relative path such as "tiles/15/x/y.png".
    QString url(const QString& path) const { return sim->baseUrl(SimServer::Map) + path; }
    SimClient::Answer get(const QString& path, const SimClient::Fields& headers = {}) const
    {
        return SimClient::getWith(url(path), headers, kPatienceMs);
    }
    const Geography& geo() const { return sim->city().geography(); }

    std::unique_ptr<CitySim> sim;
};

// A simulator whose packages hold two zooms only, built in a folder of its own.
class OfflineTest : public ::testing::Test {
protected:
    // `mapFolder` points at a fresh temporary directory, so packages are produced there rather
    // than found from earlier runs. Zooms 12–13 keep each package small.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SimOptions o;
        o.clockSpeed = 0;
        o.secrets = SimClient::testSecrets();
        o.mapFolder = folder.path();
        o.offlineMinZoom = 12;
        o.offlineMaxZoom = 13;
        sim = std::make_unique<CitySim>(o, SimClient::sharedCity());
        // Builds the geography before the server starts, as `MapServerTest` does.
        sim->city().geography();
        ASSERT_TRUE(sim->start());
        // The catalogue request gets four times the usual patience.
        const QJsonObject catalogue = SimClient::get(base() + "offline/cities", {}, 4 * kPatienceMs).json();
        ASSERT_EQ(catalogue.value("status").toInt(-1), 0);
        cities = catalogue.value("result").toObject().value("cities").toArray();
        ASSERT_FALSE(cities.isEmpty());
        home = cities.first().toObject();
        // The catalogue's package URL is relative, so it is joined onto the map server's base URL.
        packageUrl = base() + home.value("url").toString();
    }

    QString base() const { return sim->baseUrl(SimServer::Map); }
    SimClient::Answer fetch(const SimClient::Fields& headers = {}) const
    {
        return SimClient::getWith(packageUrl, headers, kPatienceMs);
    }

    QTemporaryDir folder;
    std::unique_ptr<CitySim> sim;
    QJsonArray cities;
    QJsonObject home;
    QString packageUrl;
};

}  // namespace

TEST_F(MapServerTest, TilesArePngsWithCachingHeaders)
{
    const int z = 15;
    const int x = mercator::tileX(geo().centre.lon, z);
    const int y = mercator::tileY(geo().centre.lat, z);
    const QString path = QStringLiteral("tiles/%1/%2/%3.png").arg(z).arg(x).arg(y);
    const SimClient::Answer tile = get(path);
    ASSERT_EQ(tile.status, 200);
    EXPECT_EQ(tile.header("Content-Type"), QStringLiteral("image/png"));
    EXPECT_EQ(tile.header("Cache-Control"), QStringLiteral("public, max-age=86400"));
    const QString etag = tile.header("ETag");
    // The ETag must be a quoted string longer than 10 characters.
    EXPECT_TRUE(etag.startsWith('"') && etag.endsWith('"') && etag.size() > 10);
    EXPECT_EQ(QImage::fromData(tile.body, "PNG").size(), QSize(256, 256));
    // The served bytes must equal the in-process render of the same tile.
    EXPECT_EQ(tile.body, sim->tiles().tile(z, x, y).png);

    // A matching `If-None-Match` gives 304 with an empty body, while a different tag gives the
    // full 200 answer.
    const SimClient::Answer unchanged = get(path, {{"If-None-Match", etag}});
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_TRUE(unchanged.body.isEmpty());
    EXPECT_EQ(get(path, {{"If-None-Match", "\"other\""}}).status, 200);

    // Zoom 20, column 8 at zoom 3, zoom 2 and a .jpg suffix are all refused with 404, while zoom 4
    // below is accepted.
    for (const char* wrong : {"tiles/20/0/0.png", "tiles/3/8/0.png", "tiles/2/0/0.png", "tiles/12/1/1.jpg"})
        EXPECT_EQ(get(QString::fromLatin1(wrong)).status, 404) << wrong;
    // Far from the city a tile is still a picture.
    EXPECT_EQ(QImage::fromData(get("tiles/4/0/0.png").body, "PNG").size(), QSize(256, 256));

    // The configuration handed to the app points at the local map host and this simulator's map
    // port.
    const Config config = sim->appConfig();
    EXPECT_EQ(config.value(Config::kMapHost), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config.port(Config::kMapPort, 0), sim->port(SimServer::Map));
}

TEST_F(MapServerTest, ManyClientsAskingAtOnceGetTheSameTile)
{
    const int z = 18;
    const QString path = QStringLiteral("tiles/%1/%2/%3.png")
                             .arg(z)
                             .arg(mercator::tileX(geo().centre.lon, z) + 5)
                             .arg(mercator::tileY(geo().centre.lat, z) + 5);
    std::vector<std::future<SimClient::Answer>> answers;
    // Eight threads ask for the same zoom-18 tile at once, and every body must be identical to the
    // first.
    for (int k = 0; k < 8; ++k)
        answers.push_back(std::async(std::launch::async, [&] { return SimClient::getWith(url(path), {}, kPatienceMs); }));
    QByteArray first;
    for (auto& a : answers) {
        const SimClient::Answer answer = a.get();
        ASSERT_EQ(answer.status, 200);
        if (first.isEmpty())
            first = answer.body;
        EXPECT_EQ(answer.body, first);
    }
}

TEST_F(MapServerTest, ReverseGeocodingAnswers)
{
    const GeoPoint at = geo().stations[geo().stations.size() / 2].pos;
    const QJsonObject answer
        = get(QStringLiteral("geocode/reverse?lat=%1&lon=%2").arg(number(at.lat), number(at.lon))).json();
    ASSERT_EQ(answer.value("status").toInt(-1), 0);
    const QJsonObject r = answer.value("result").toObject();
    // The server's fields must match `Geography::reverseGeocode` for the same point.
    const Address expected = geo().reverseGeocode(at);
    EXPECT_EQ(r.value("address").toString(), expected.text);
    EXPECT_TRUE(r.value("address").toString().startsWith(QStringLiteral("嵘洲市")));
    EXPECT_EQ(r.value("province").toString(), QStringLiteral("福建省"));
    EXPECT_EQ(r.value("city").toString(), QStringLiteral("嵘洲市"));
    EXPECT_EQ(r.value("district").toString(), expected.district);
    EXPECT_EQ(r.value("street").toString(), expected.street);
    EXPECT_TRUE(r.value("street_number").toString().endsWith(QStringLiteral("号")));
    EXPECT_NEAR(r.value("location").toObject().value("lat").toDouble(), at.lat, 1e-6);

    // Valid coordinates away from the city, including the pole, the far corner and (0, 0), give
    // status 1.
    for (const char* far : {"lat=30.0&lon=120.0", "lat=90&lon=180", "lat=-89.999&lon=-179.999", "lat=0&lon=0"})
        EXPECT_EQ(get(QStringLiteral("geocode/reverse?") + far).json().value("status").toInt(-1), 1) << far;
    // Latitude 91 is out of range (status 2). A non-numeric latitude gets HTTP 400 plus status 2,
    // and a missing latitude gives status 2.
    EXPECT_EQ(get("geocode/reverse?lat=91&lon=118.6").json().value("status").toInt(-1), 2);
    const SimClient::Answer bad = get("geocode/reverse?lat=abc&lon=118.6");
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(bad.json().value("status").toInt(-1), 2);
    EXPECT_EQ(get("geocode/reverse?lon=118.6").json().value("status").toInt(-1), 2);
}

TEST_F(MapServerTest, PlaceSearchPagesByTens)
{
    auto search = [&](const QString& city, const QString& keyword, const QString& page, const QString& size = "10") {
        return get("place/search?" + SimClient::query({{"city", city}, {"keyword", keyword}, {"page", page},
                                                      {"page_size", size}}))
            .json();
    };
    const QJsonObject first = search(QStringLiteral("嵘洲"), QStringLiteral("公园"), "0");
    ASSERT_EQ(first.value("status").toInt(-1), 0);
    const QJsonObject r = first.value("result").toObject();
    const int total = r.value("total").toInt();
    EXPECT_GE(total, geo().parks.size());
    // The page count is the ceiling of total / 10; for example, total 23 gives (23 + 9) / 10 = 3.
    EXPECT_EQ(r.value("page_count").toInt(), (total + 9) / 10);
    const QJsonArray places = r.value("places").toArray();
    EXPECT_EQ(places.size(), std::min(total, 10));
    // Parks come first, with their street addresses and places.
    const QJsonObject park = places.first().toObject();
    EXPECT_EQ(park.value("name").toString(), geo().parks.first().name);
    EXPECT_EQ(park.value("category").toString(), QStringLiteral("公园"));
    EXPECT_EQ(park.value("city").toString(), QStringLiteral("嵘洲市"));
    EXPECT_TRUE(park.value("address").toString().startsWith(QStringLiteral("嵘洲市")));
    EXPECT_TRUE(park.value("uid").toString().startsWith('p'));
    EXPECT_NEAR(park.value("location").toObject().value("lon").toDouble(), geo().parks.first().labelAt.lon, 1e-9);
    for (const QJsonValue& p : places)
        EXPECT_TRUE(p.toObject().value("name").toString().contains(QStringLiteral("公园")));

    // "市" or not, the same city; a wider page is cut to ten; the last page holds the rest.
    EXPECT_EQ(search(QStringLiteral("嵘洲市"), QStringLiteral("公园"), "0").value("result"), first.value("result"));
    const QJsonObject wide = search(QStringLiteral("嵘洲"), QStringLiteral("路"), "0", "50");
    // A requested page size of 50 is cut to 10, and the answer reports 10.
    EXPECT_EQ(wide.value("result").toObject().value("places").toArray().size(), 10);
    EXPECT_EQ(wide.value("result").toObject().value("page_size").toInt(), 10);
    const int pages = r.value("page_count").toInt();
    const QJsonObject last = search(QStringLiteral("嵘洲"), QStringLiteral("公园"), QString::number(pages - 1));
    // The last page holds the remainder; with total 23 and 3 pages, 23 − 20 = 3 places.
    EXPECT_EQ(last.value("result").toObject().value("places").toArray().size(), total - (pages - 1) * 10);

    // An address matches too: a street name finds the places along it.
    const QString street = geo().places.last().address.mid(5, 4);
    EXPECT_EQ(search(QStringLiteral("嵘洲"), street, "0").value("status").toInt(-1), 0);

    // A page index equal to `page_count` is past the end (1), as are an unknown city and a keyword
    // that matches nothing. An empty keyword or a non-numeric page gives 2.
    EXPECT_EQ(search(QStringLiteral("嵘洲"), QStringLiteral("公园"), QString::number(pages)).value("status").toInt(-1), 1);
    EXPECT_EQ(search(QStringLiteral("厦门"), QStringLiteral("公园"), "0").value("status").toInt(-1), 1);
    EXPECT_EQ(search(QStringLiteral("嵘洲"), QStringLiteral("没有这个地方"), "0").value("status").toInt(-1), 1);
    EXPECT_EQ(search(QStringLiteral("嵘洲"), QString(), "0").value("status").toInt(-1), 2);
    EXPECT_EQ(search(QStringLiteral("嵘洲"), QStringLiteral("公园"), "x").value("status").toInt(-1), 2);
}

TEST_F(MapServerTest, WalkingRoutesAcrossTheCity)
{
    const GeoPoint from = geo().stations.first().pos;
    const GeoPoint to = geo().stations[geo().stations.size() / 2].pos;
    const QJsonObject answer = get(QStringLiteral("route/walking?from_lat=%1&from_lon=%2&to_lat=%3&to_lon=%4")
                                       .arg(number(from.lat), number(from.lon), number(to.lat), number(to.lon)))
                                   .json();
    ASSERT_EQ(answer.value("status").toInt(-1), 0);
    const QJsonObject route = answer.value("result").toObject().value("routes").toArray().first().toObject();
    const int distance = route.value("distance").toInt();
    // The route can be no shorter than the straight-line distance between the two stations.
    EXPECT_GE(distance, int(distanceMetres(from.lon, from.lat, to.lon, to.lat)));
    // Duration is distance / 1.25 rounded; for example, 1000 m gives 800 s.
    EXPECT_EQ(route.value("duration").toInt(), int(std::lround(distance / 1.25)));
    const QJsonArray steps = route.value("steps").toArray();
    ASSERT_GE(steps.size(), 2);
    QJsonArray previousEnd;
    for (const QJsonValue& v : steps) {
        const QJsonObject step = v.toObject();
        const int bearing = step.value("bearing").toInt(-1);
        EXPECT_GE(bearing, 0);
        // Bucket below 12 means the bearing is below 360.
        EXPECT_LT(bearing / 30, 12);
        const QJsonArray points = step.value("points").toArray();
        ASSERT_GE(points.size(), 2);
        // Points are [lon, lat] arrays, and each step's first point must equal its `entrance`.
        EXPECT_EQ(points.first().toArray().at(0).toDouble(), step.value("entrance").toObject().value("lon").toDouble());
        EXPECT_EQ(points.first().toArray().at(1).toDouble(), step.value("entrance").toObject().value("lat").toDouble());
        if (!previousEnd.isEmpty()) {
            // Each step must start exactly where the previous one ended.
            EXPECT_EQ(points.first().toArray(), previousEnd);
        }
        previousEnd = points.last().toArray();
        EXPECT_FALSE(step.value("instruction").toString().isEmpty());
    }
    EXPECT_TRUE(steps.last().toObject().value("instruction").toString().endsWith(QStringLiteral("到达终点")));

    // A destination off the map and a start at the pole give status 1; a missing `to_lon` gives 2.
    const QString offMap = QStringLiteral("route/walking?from_lat=%1&from_lon=%2&to_lat=30.5&to_lon=121.0")
                               .arg(number(from.lat), number(from.lon));
    EXPECT_EQ(get(offMap).json().value("status").toInt(-1), 1);
    EXPECT_EQ(get("route/walking?from_lat=90&from_lon=0&to_lat=24.88&to_lon=118.68").json().value("status").toInt(-1), 1);
    EXPECT_EQ(get("route/walking?from_lat=24.88&from_lon=118.68&to_lat=24.89").json().value("status").toInt(-1), 2);
}

TEST_F(OfflineTest, CatalogueAndPackageAreAStandardTilePackage)
{
    // The catalogue lists two cities; the first, 1001, must report the zooms set in `SetUp`.
    ASSERT_EQ(cities.size(), 2);
    EXPECT_EQ(home.value("id").toInt(), 1001);
    EXPECT_EQ(home.value("name").toString(), QStringLiteral("嵘洲市"));
    EXPECT_EQ(home.value("min_zoom").toInt(), 12);
    EXPECT_EQ(home.value("max_zoom").toInt(), 13);
    EXPECT_EQ(home.value("bounds").toArray().size(), 4);
    EXPECT_EQ(cities.at(1).toObject().value("id").toInt(), 1002);

    const SimClient::Answer whole = fetch();
    ASSERT_EQ(whole.status, 200);
    // The advertised size and SHA-256 must match the downloaded bytes, and the ETag is the quoted
    // hash.
    EXPECT_EQ(whole.body.size(), home.value("size").toInteger());
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(whole.body, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(sha, home.value("sha256").toString());
    EXPECT_EQ(whole.header("ETag"), '"' + sha + '"');
    EXPECT_EQ(whole.header("Accept-Ranges"), QStringLiteral("bytes"));

    // The package is written to a temporary file and opened as an SQLite database to read its
    // metadata and tiles.
    QTemporaryDir out;
    const QString path = out.filePath("package.mbtiles");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.body);
    file.close();
    Database db;
    ASSERT_TRUE(db.open(path));
    Statement format = db.prepare("SELECT value FROM metadata WHERE name = 'format'");
    ASSERT_TRUE(format.next());
    EXPECT_EQ(format.text(0), QStringLiteral("png"));
    Statement version = db.prepare("SELECT value FROM metadata WHERE name = 'version'");
    ASSERT_TRUE(version.next());
    EXPECT_EQ(version.text(0), home.value("version").toString());
    // Rows count from the south; the tile is the one the tile server gives.
    const int z = 13;
    const int x = mercator::tileX(sim->city().geography().centre.lon, z);
    const int y = mercator::tileY(sim->city().geography().centre.lat, z);
    Statement tile = db.prepare("SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3");
    // The stored row is 2^z − 1 − y; at z = 13, y = 0 becomes row 8191.
    ASSERT_TRUE(tile.bindAll({z, x, (1 << z) - 1 - y}));
    ASSERT_TRUE(tile.next());
    // The blob is read through the raw sqlite3 handle of the prepared statement.
    const QByteArray blob(static_cast<const char*>(sqlite3_column_blob(tile.handle(), 0)),
                          sqlite3_column_bytes(tile.handle(), 0));
    EXPECT_EQ(blob, SimClient::getWith(base() + QStringLiteral("tiles/%1/%2/%3.png").arg(z).arg(x).arg(y), {}, kPatienceMs).body);
    Statement count = db.prepare("SELECT COUNT(*) FROM tiles WHERE zoom_level BETWEEN 12 AND 13");
    ASSERT_TRUE(count.next());
    // Zooms 12 and 13 together must hold more than four tiles.
    EXPECT_GT(count.intValue(0), 4);

    // An unknown package id gives 404.
    EXPECT_EQ(SimClient::getWith(base() + "offline/packages/9999.mbtiles", {}, kPatienceMs).status, 404);
}

TEST_F(OfflineTest, ACutDownloadResumesToTheSameBytes)
{
    const SimClient::Answer whole = fetch();
    ASSERT_TRUE(whole.delivered);
    const qint64 size = whole.body.size();

    // The "cut" fault ends the body early: status 200, not delivered, and a strict prefix of the
    // whole package.
    ASSERT_TRUE(sim->faults().parse("offline/package=cut"));
    const SimClient::Answer cut = fetch();
    EXPECT_FALSE(cut.delivered);
    EXPECT_EQ(cut.status, 200);
    ASSERT_GT(cut.body.size(), 0);
    ASSERT_LT(cut.body.size(), size);
    EXPECT_EQ(cut.body, whole.body.left(cut.body.size()));

    // The resumed request is not cut (the fault stays set) and brings the rest.
    const QString etag = whole.header("ETag");
    // Resuming from the cut length with `If-Range` equal to the ETag gives 206 with "bytes
    // N-(size−1)/size".
    const SimClient::Answer rest
        = fetch({{"Range", QStringLiteral("bytes=%1-").arg(cut.body.size())}, {"If-Range", etag}});
    ASSERT_TRUE(rest.delivered);
    EXPECT_EQ(rest.status, 206);
    EXPECT_EQ(rest.header("Content-Range"), QStringLiteral("bytes %1-%2/%3").arg(cut.body.size()).arg(size - 1).arg(size));
    EXPECT_EQ(cut.body + rest.body, whole.body);
    // Cleared so that the requests below are answered in full.
    sim->faults().clearAll();

    // Past the end; and a package that changed since (another ETag) comes whole.
    const SimClient::Answer beyond = fetch({{"Range", QStringLiteral("bytes=%1-").arg(size)}});
    EXPECT_EQ(beyond.status, 416);
    EXPECT_EQ(beyond.header("Content-Range"), QStringLiteral("bytes */%1").arg(size));
    // A non-matching `If-Range` ignores the range and sends the whole package with 200.
    const SimClient::Answer changed
        = fetch({{"Range", "bytes=100-"}, {"If-Range", "\"older\""}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, whole.body);
    // Ranges are inclusive, so bytes 10–19 are 10 bytes.
    const SimClient::Answer middle = fetch({{"Range", "bytes=10-19"}});
    EXPECT_EQ(middle.status, 206);
    EXPECT_EQ(middle.body, whole.body.mid(10, 10));

    // A cut at a chosen byte, for one request only.
    Fault once;
    once.kind = FaultKind::Cut;
    once.keepBytes = 1000;
    once.remaining = 1;
    sim->faults().set("offline/package", once);
    EXPECT_EQ(fetch().body.size(), 1000);
    EXPECT_EQ(fetch().body, whole.body);
}

TEST_F(OfflineTest, APackageIsBuiltOnceAndKept)
{
    const QString version = home.value("version").toString();
    // The folder must hold exactly two package files, one named "1001-<version>.mbtiles".
    const QStringList files = QDir(folder.path()).entryList({"*.mbtiles"});
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files.contains(QStringLiteral("1001-%1.mbtiles").arg(version)));
    // Another simulator over the same folder finds it there.
    SimOptions o;
    o.clockSpeed = 0;
    o.mapFolder = folder.path();
    o.offlineMinZoom = 12;
    o.offlineMaxZoom = 13;
    CitySim again(o, SimClient::sharedCity());
    ASSERT_TRUE(again.start());
    const QJsonObject catalogue = SimClient::get(again.baseUrl(SimServer::Map) + "offline/cities", {}, 4 * kPatienceMs).json();
    EXPECT_EQ(catalogue.value("result").toObject().value("cities").toArray().first(), QJsonValue(home));
}

/*
 * Tests the HTTP map searches (reverse geocoding, place search and walking routes) against
 * MapTestServer and FakeHttpClient, the fake searches, and HttpOfflineMapManager. Heard implements
 * all four delegates and appends each callback together with its error code. The search tests
 * check exact request targets, the error code for each kind of bad reply, that only the newest
 * question is answered, and when isAsking() is true. The offline tests build a sample mbtiles
 * package and serve it with a catalogue naming its size and sha256. They then check resuming,
 * checksum and length checks, catalogue validation, and registration with the shared TileSources.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Platform/Map/HttpMapSearches.h"
#include "Platform/Map/HttpOfflineMapManager.h"
#include "Platform/Map/TileSources.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/Map/testing/SampleTiles.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "tests/Platform/Map/MapTestServer.h"
#include "tests/support/TestSupport.h"

namespace {

struct Heard : public QObject,
               public ReverseGeocoderDelegate,
               public PlaceSearchDelegate,
               public WalkingRouteSearchDelegate,
               public OfflineMapDelegate {
    // Each list keeps the result together with its error code, in arrival order. offline keeps
    // (report type, city id) pairs.
    QList<std::pair<ReverseGeoCodeResult, int>> addresses;
    QList<std::pair<PoiResult, int>> places;
    QList<std::pair<WalkingRouteResult, int>> routes;
    QList<std::pair<int, int>> offline;
    void onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult& r, int e) override
    {
        addresses.append({r, e});
    }
    void onGetPoiResult(PlaceSearch*, const PoiResult& r, int e) override { places.append({r, e}); }
    void onGetWalkingRouteResult(WalkingRouteSearch*, const WalkingRouteResult& r, int e) override
    {
        routes.append({r, e});
    }
    void onGetOfflineMapState(int type, int city) override { offline.append({type, city}); }
};

TEST(MapSearchClientTest, ReverseGeocodingAsksWithTheExactQueryAndReadsTheAddress)
{
    MapTest::MapTestServer server;
    // The server answers this path under its base with the given body.
    server.setReply("geocode/reverse", R"({"status":0,"result":{"location":{"lat":30.27,"lon":120.155},
        "address":"嵘洲市东城区望江路128号","province":"江南省","city":"嵘洲市","district":"东城区",
        "street":"望江路","street_number":"128号"}})");
    HttpReverseGeocoder geocoder(server.base());
    Heard heard;
    geocoder.setDelegate(&heard);
    // true means the question was sent. The answer always comes later, never during this call.
    ASSERT_TRUE(geocoder.reverseGeocode({30.27, 120.155}));
    EXPECT_TRUE(heard.addresses.isEmpty());  // never inside the call
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.addresses.size() == 1; }));
    // The query puts lat before lon, each with seven decimals, below the /map/ base path.
    EXPECT_EQ(server.seen().back().target, "/map/geocode/reverse?lat=30.2700000&lon=120.1550000");
    const auto& [r, error] = heard.addresses.first();
    EXPECT_EQ(error, MapSearchNoError);
    EXPECT_EQ(r.address, "嵘洲市东城区望江路128号");
    EXPECT_EQ(r.addressDetail.district, "东城区");
    EXPECT_EQ(r.addressDetail.city, "嵘洲市");
    EXPECT_EQ(r.addressDetail.streetNumber, "128号");
    EXPECT_DOUBLE_EQ(r.location.longitude, 120.155);
    // Latitude 95 is out of range, so the call refuses at once.
    EXPECT_FALSE(geocoder.reverseGeocode({95, 120}));
}

TEST(MapSearchClientTest, ErrorCodesOfEveryKindOfFailedReply)
{
    MapTest::MapTestServer server;
    struct Case {
        QByteArray body;
        int status;
        int error;
    } cases[] = {
        {R"({"status":1,"message":"no address"})", 200, MapSearchResultNotFound},
        {R"({"status":2})", 400, MapSearchBadRequest},
        {"<html>busy</html>", 200, MapSearchBadReply},
        {R"({"status":0})", 200, MapSearchBadReply},
        {R"({"status":"0","result":{}})", 200, MapSearchBadReply},
        {"", 500, MapSearchBadReply},
        // No JSON, though Qt's own reader takes each of them.
        {R"({"status":0,"result":{"location":{"lat":.5,"lon":.5},"address":"x"}})", 200, MapSearchBadReply},
        {R"({"status":0,"result":{"location":{"lat":1.,"lon":2},"address":"x"}})", 200, MapSearchBadReply},
        {R"({"status":0,"result":{"location":{"lat":2.e3,"lon":2},"address":"x"}})", 200, MapSearchBadReply},
        {R"({"status":0,"result":{"address":"\x"}})", 200, MapSearchBadReply},
        {"{\"status\":0,\"result\":{\"address\":\"a\tb\"}}", 200, MapSearchBadReply},
        {QByteArray("{\"status\":0,\"result\":{\"address\":\"a\0b\"}}", 39), 200, MapSearchBadReply},
        {"{\"status\":0,\"result\":{\"address\":\"\xff\"}}", 200, MapSearchBadReply},
        {R"({"status":0,"result":{}} x)", 200, MapSearchBadReply},
    };
    // A new geocoder and listener per case keep each answer apart. The address must stay empty on
    // every failure.
    for (const Case& c : cases) {
        server.setReply("geocode/reverse", c.body, c.status);
        HttpReverseGeocoder geocoder(server.base());
        Heard heard;
        geocoder.setDelegate(&heard);
        ASSERT_TRUE(geocoder.reverseGeocode({30.27, 120.155}));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.addresses.size() == 1; })) << c.body.toStdString();
        EXPECT_EQ(heard.addresses.first().second, c.error) << c.body.toStdString();
        EXPECT_TRUE(heard.addresses.first().first.address.isEmpty());
    }
    // The test counts on nothing answering at port 1, so the request fails as a network error.
    HttpReverseGeocoder nowhere(QUrl("http://127.0.0.1:1/map/"));
    Heard heard;
    nowhere.setDelegate(&heard);
    ASSERT_TRUE(nowhere.reverseGeocode({30.27, 120.155}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.addresses.size() == 1; }));
    EXPECT_EQ(heard.addresses.first().second, MapSearchNetworkError);
}

TEST(MapSearchClientTest, PlaceSearchAsksForTenAtMostAndKeepsNoMoreThanItAsked)
{
    MapTest::MapTestServer server;
    // The reply lists 12 good places plus one without a location, and claims 23 in total over 3
    // pages.
    QByteArray places = R"({"status":0,"result":{"total":23,"page":0,"page_size":10,"page_count":3,"places":[)";
    for (int i = 0; i < 12; ++i)
        places += QByteArray(i ? "," : "") + R"({"uid":"p)" + QByteArray::number(i) + R"(","name":"滨江公园)"
            + QByteArray::number(i) + R"(","location":{"lat":30.27,"lon":120.15}})";
    places += R"(,{"uid":"bad","name":"no position"}]}})";
    server.setReply("place/search", places);
    HttpPlaceSearch search(server.base());
    Heard heard;
    search.setDelegate(&heard);
    // The caller asks for 50 per page, but the target shows page_size=10, and only 10 of the 12
    // listed places are kept. pageNum comes from page_count. The query is UTF-8 percent-encoded,
    // with the space as %20 and & as %26.
    ASSERT_TRUE(search.poiSearchInCity({"嵘洲", "公园 & 湖", 0, 50}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.places.size() == 1; }));
    EXPECT_EQ(server.seen().back().target,
              "/map/place/search?city=%E5%B5%98%E6%B4%B2&keyword=%E5%85%AC%E5%9B%AD%20%26%20%E6%B9%96&page=0&page_size=10");
    const PoiResult& r = heard.places.first().first;
    EXPECT_EQ(heard.places.first().second, MapSearchNoError);
    EXPECT_EQ(r.poiInfoList.size(), 10);
    EXPECT_EQ(r.totalPoiNum, 23);
    EXPECT_EQ(r.pageNum, 3);
    EXPECT_EQ(r.poiInfoList.first().name, "滨江公园0");
    // A keyword of only spaces is refused before anything is sent.
    EXPECT_FALSE(search.poiSearchInCity({"嵘洲", "  ", 0, 10}));

    // A search replaced by a newer one, or cancelled, is never answered.
    server.setReply("place/search", R"({"status":1})");
    ASSERT_TRUE(search.poiSearchInCity({"嵘洲", "甲", 0, 10}));
    search.cancel();
    ASSERT_TRUE(search.poiSearchInCity({"嵘洲", "乙", 1, 10}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.places.size() == 2; }));
    // The extra wait shows the cancelled first question never answers late; the newest one got
    // status 1, not found.
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(heard.places.size(), 2);
    EXPECT_EQ(heard.places.last().second, MapSearchResultNotFound);
}

TEST(MapSearchClientTest, WalkingRoutesMapBearingDurationAndPoints)
{
    MapTest::MapTestServer server;
    // The step points are [lon, lat] pairs, and the ["x",1] pair is dropped, leaving 2. The
    // duration 960 comes out as 16 minutes, so it is read as seconds. Bearings 95 and 359 give
    // directions 3 and 11, which fits twelve 30-degree sectors: 95/30 and 359/30 rounded down.
    server.setReply("route/walking", R"({"status":0,"result":{"routes":[{"distance":1234,"duration":960,
        "start":{"lat":30.27,"lon":120.15},"end":{"lat":30.28,"lon":120.16},
        "steps":[{"entrance":{"lat":30.27,"lon":120.15},"bearing":95,"distance":600,"instruction":"沿望江路向东步行600米",
                  "points":[[120.15,30.27],[120.155,30.27]]},
                 {"entrance":{"lat":30.27,"lon":120.155},"bearing":359,"distance":634,"instruction":"向北步行634米",
                  "points":[[120.155,30.27],[120.16,30.28],["x",1]]}]}]}})");
    HttpWalkingRouteSearch search(server.base());
    Heard heard;
    search.setDelegate(&heard);
    ASSERT_TRUE(search.walkingSearch({30.27, 120.15}, {30.28, 120.16}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.routes.size() == 1; }));
    // The order is from_lat, from_lon, to_lat, to_lon, each with seven decimals.
    EXPECT_EQ(server.seen().back().target,
              "/map/route/walking?from_lat=30.2700000&from_lon=120.1500000&to_lat=30.2800000&to_lon=120.1600000");
    ASSERT_EQ(heard.routes.first().first.routes.size(), 1);
    const WalkingRouteLine& line = heard.routes.first().first.routes.first();
    EXPECT_EQ(line.distance, 1234);
    EXPECT_EQ(line.duration.hours * 60 + line.duration.minutes, 16);
    ASSERT_EQ(line.steps.size(), 2);
    EXPECT_EQ(line.steps[0].direction, 3);
    EXPECT_EQ(line.steps[1].direction, 11);
    EXPECT_EQ(line.steps[0].entraceInstruction, "沿望江路向东步行600米");
    EXPECT_EQ(line.steps[1].points.size(), 2);
    EXPECT_DOUBLE_EQ(line.steps[1].points[1].latitude, 30.28);
    EXPECT_DOUBLE_EQ(line.terminal.longitude, 120.16);

    // Status 1 gives not found with no routes.
    server.setReply("route/walking", R"({"status":1,"message":"no route"})");
    ASSERT_TRUE(search.walkingSearch({30.27, 120.15}, {10, 10}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.routes.size() == 2; }));
    EXPECT_EQ(heard.routes.last().second, MapSearchResultNotFound);
    EXPECT_TRUE(heard.routes.last().first.routes.isEmpty());
}

// Each search keeps one question out, the newest: a new question cancels the request still out,
// an answer that came in just before it never reaches the caller, and cancel() drops the last.
// The three searches over the HTTP client, for the tables that hold for every one of them.
struct SearchCase {
    const char* name;
    QByteArray body;  // a successful answer
    // Builds the search over the given fake client.
    std::function<std::unique_ptr<MapSearchService>(FakeHttpClient&)> make;
    // Sets the delegate; nullptr lets the caller stop listening.
    std::function<void(MapSearchService&, Heard*)> listen;
    // n changes the input, so every question differs from the one before.
    std::function<bool(MapSearchService&, int)> ask;  // the n-th question
    // Counts the callbacks this kind of search has made.
    std::function<int(const Heard&)> answers;
};

QList<SearchCase> searchCases()
{
    // Requests go to the passed FakeHttpClient, which records and answers them, so this address is
    // only a base for the targets.
    static const QUrl base(QStringLiteral("http://127.0.0.1:9/map/"));
    return {
        {"reverse geocoding", R"({"status":0,"result":{"address":"望江路1号","location":{"lat":30.27,"lon":120.15}}})",
         [](FakeHttpClient& http) { return std::make_unique<HttpReverseGeocoder>(base, &http); },
         [](MapSearchService& s, Heard* heard) { static_cast<ReverseGeocoder&>(s).setDelegate(heard); },
         [](MapSearchService& s, int n) {
             return static_cast<ReverseGeocoder&>(s).reverseGeocode({30.27 + n * 0.001, 120.15});
         },
         [](const Heard& h) { return int(h.addresses.size()); }},
        {"place search",
         R"({"status":0,"result":{"places":[{"name":"滨江公园","location":{"lat":30.27,"lon":120.15}}]}})",
         [](FakeHttpClient& http) { return std::make_unique<HttpPlaceSearch>(base, &http); },
         [](MapSearchService& s, Heard* heard) { static_cast<PlaceSearch&>(s).setDelegate(heard); },
         [](MapSearchService& s, int n) {
             return static_cast<PlaceSearch&>(s).poiSearchInCity({"嵘洲", QStringLiteral("公园%1").arg(n), 0, 10});
         },
         [](const Heard& h) { return int(h.places.size()); }},
        {"walking route", R"({"status":0,"result":{"routes":[{"distance":300,"duration":240,
            "start":{"lat":30.27,"lon":120.15},"end":{"lat":30.28,"lon":120.16},"steps":[]}]}})",
         [](FakeHttpClient& http) { return std::make_unique<HttpWalkingRouteSearch>(base, &http); },
         [](MapSearchService& s, Heard* heard) { static_cast<WalkingRouteSearch&>(s).setDelegate(heard); },
         [](MapSearchService& s, int n) {
             return static_cast<WalkingRouteSearch&>(s).walkingSearch({30.27 + n * 0.001, 120.15}, {30.28, 120.16});
         },
         [](const Heard& h) { return int(h.routes.size()); }},
    };
}

TEST(MapSearchClientTest, ANewQuestionCancelsTheOneOutAndOnlyTheNewestIsAnswered)
{
    using Case = SearchCase;
    const QList<Case> cases = searchCases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpClient http;
        Heard heard;
        std::unique_ptr<MapSearchService> search = c.make(http);
        c.listen(*search, &heard);

        // Superseded while on its way: cancelled.
        ASSERT_TRUE(c.ask(*search, 0));
        // http.last() is the newest request the client was asked to send.
        const HttpClient::RequestId first = http.last().id;
        ASSERT_TRUE(c.ask(*search, 1));
        const HttpClient::RequestId second = http.last().id;
        EXPECT_TRUE(http.wasCancelled(first));
        EXPECT_TRUE(http.isPending(second));

        // Answered just before the next question: its answer is dropped on the way in.
        http.respond(second, c.body);
        // The second question's answer is queued, but the third question is asked before it is
        // delivered. The answer must be dropped, so no callbacks arrive.
        ASSERT_TRUE(c.ask(*search, 2));
        const HttpClient::RequestId third = http.last().id;
        // Gives any queued delivery time to run before counting.
        TestSupport::waitUntil([] { return false; }, 50);
        EXPECT_EQ(c.answers(heard), 0);

        // The newest is answered.
        http.respond(third, c.body);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return c.answers(heard) == 1; }));

        // cancel() drops the question out, answer and all.
        ASSERT_TRUE(c.ask(*search, 3));
        const HttpClient::RequestId fourth = http.last().id;
        // cancel() cancels the request still out, and its answer never comes.
        search->cancel();
        EXPECT_TRUE(http.wasCancelled(fourth));
        TestSupport::waitUntil([] { return false; }, 50);
        EXPECT_EQ(c.answers(heard), 1);
        // Nothing is left pending at the client.
        EXPECT_EQ(http.pendingCount(), 0);
    }
}

// A search says itself whether its question is out, so that no caller keeps a flag of its own
// that waits for an answer it will never hear: out from the question until the question's own
// answer comes (a success, a failure, heard by someone or by no one) or it is cancelled.
TEST(MapSearchClientTest, AQuestionIsOutUntilItsOwnAnswerComesHeardOrNot)
{
    for (const SearchCase& c : searchCases()) {
        SCOPED_TRACE(c.name);
        FakeHttpClient http;
        Heard heard;
        std::unique_ptr<MapSearchService> search = c.make(http);
        c.listen(*search, &heard);
        EXPECT_FALSE(search->isAsking());

        // Out until the answer has come to the main thread; a superseded question's answer ends
        // nothing.
        ASSERT_TRUE(c.ask(*search, 0));
        const HttpClient::RequestId first = http.last().id;
        EXPECT_TRUE(search->isAsking());
        // The first question's answer arrives, but it was superseded by the second, which is still
        // out, so isAsking() stays true.
        http.respond(first, c.body);
        ASSERT_TRUE(c.ask(*search, 1));
        const HttpClient::RequestId second = http.last().id;
        TestSupport::waitUntil([] { return false; }, 50);
        EXPECT_TRUE(search->isAsking());
        http.respond(second, c.body);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return c.answers(heard) == 1; }));
        EXPECT_FALSE(search->isAsking());

        // A failed reply ends it as well.
        ASSERT_TRUE(c.ask(*search, 2));
        // A 502 with an HTML body is still an answer, and it ends the asking.
        http.respond(http.last().id, "<html>busy</html>", 502);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return c.answers(heard) == 2; }));
        EXPECT_FALSE(search->isAsking());

        // So does an answer nobody hears: the caller had let it go (a covered screen).
        ASSERT_TRUE(c.ask(*search, 3));
        // The delegate is cleared before the answer. The answer still ends isAsking(), and the
        // count stays at 2.
        c.listen(*search, nullptr);
        http.respond(http.last().id, c.body);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !search->isAsking(); }));
        EXPECT_EQ(c.answers(heard), 2);

        // Cancelled: nothing is out.
        ASSERT_TRUE(c.ask(*search, 4));
        search->cancel();
        // cancel() clears isAsking() at once and leaves nothing pending.
        EXPECT_FALSE(search->isAsking());
        EXPECT_EQ(http.pendingCount(), 0);
    }
}

TEST(MapSearchFakeTest, AnOlderAnswerNeverUndoesANewerOneAndNothingReachesAGoneCaller)
{
    // While install lives, create() returns fakes, and each is recorded in the install's lists.
    FakeMapSearchesInstall install;
    std::unique_ptr<ReverseGeocoder> made = ReverseGeocoder::create();
    ASSERT_EQ(install.geocoders.size(), 1);
    FakeReverseGeocoder* geocoder = install.geocoders.first();
    Heard heard;
    geocoder->setDelegate(&heard);
    geocoder->reverseGeocode({30.27, 120.15});
    geocoder->reverseGeocode({30.28, 120.16});
    ReverseGeoCodeResult older, newer;
    older.address = "old";
    newer.address = "new";
    // The newer question's answer comes first. The older one, answered later, must not replace it,
    // so only "new" is heard.
    geocoder->respond(geocoder->asked[1].number, newer);
    geocoder->respond(geocoder->asked[0].number, older);
    TestSupport::waitUntil([] { return false; }, 50);
    ASSERT_EQ(heard.addresses.size(), 1);
    EXPECT_EQ(heard.addresses.first().first.address, "new");

    // A question the client cannot send replaces the one out all the same: nothing is out.
    geocoder->reverseGeocode({30.29, 120.17});
    ASSERT_TRUE(geocoder->isAsking());
    // With refuses set, the fake cannot send the question. The call returns false, and the
    // question that was out no longer is.
    geocoder->refuses = true;
    EXPECT_FALSE(geocoder->reverseGeocode({30.27, 120.15}));
    EXPECT_FALSE(geocoder->isAsking());

    // The caller goes before the answer comes: nothing is called.
    auto gone = std::make_unique<Heard>();
    std::unique_ptr<WalkingRouteSearch> routes = WalkingRouteSearch::create();
    routes->setDelegate(gone.get());
    routes->walkingSearch({30.27, 120.15}, {30.28, 120.16});
    // The answer is given, then the delegate is destroyed before delivery; nothing may reach it.
    install.routeSearches.first()->respond(install.routeSearches.first()->asked[0].number, {}, MapSearchNoError);
    gone.reset();
    TestSupport::waitUntil([] { return false; }, 50);
    // And the search object gone with a pending answer: nothing runs either.
    routes->setDelegate(&heard);
    routes->walkingSearch({30.27, 120.15}, {30.28, 120.16});
    install.routeSearches.first()->respond(2, {}, MapSearchNoError);
    // The search object itself is destroyed while an answer is pending.
    routes.reset();
    TestSupport::waitUntil([] { return false; }, 50);
    // heard got nothing from either route search.
    EXPECT_TRUE(heard.routes.isEmpty());
}

class OfflineMapTest : public ::testing::Test {
protected:
    OfflineMapTest()
    {
        // Builds a sample package covering the given box at zooms 12 to 14. Its bytes are served
        // as package 1001 and named in the catalogue.
        const QString path = dir.filePath("source.mbtiles");
        SampleTiles::writePackage(path, {30.26, 120.14}, {30.28, 120.16}, 12, 14);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        package = file.readAll();
        server.setPackage(1001, package);
        setCatalogue(package);
    }
    void setCatalogue(const QByteArray& bytes, const QString& version = "20261212")
    {
        // City 1001 gets the size, version and sha256 of the given bytes, plus a download url.
        // City 1002 has a checksum of 64 zeros and no url.
        server.setReply("offline/cities",
                        QStringLiteral(R"({"status":0,"result":{"cities":[
            {"id":1001,"name":"嵘洲市","size":%1,"version":"%2","sha256":"%3","url":"offline/packages/1001.mbtiles"},
            {"id":1002,"name":"青屿市","size":10,"version":"1","sha256":"%4"}]}})")
                            .arg(bytes.size())
                            .arg(version)
                            .arg(QString::fromStdString(MapTest::MapTestServer::sha256(bytes.toStdString())))
                            .arg(QString(64, QLatin1Char('0')))
                            .toUtf8());
    }
    std::unique_ptr<HttpOfflineMapManager> make()
    {
        // Packages are kept under maps in the temporary directory, and finished ones are
        // registered into the shared sources.
        auto m = std::make_unique<HttpOfflineMapManager>(server.base(), dir.filePath("maps"), sources);
        m->setDelegate(&heard);
        return m;
    }
    QTemporaryDir dir;
    MapTest::MapTestServer server;
    QByteArray package;
    std::shared_ptr<TileSources> sources = std::make_shared<TileSources>();
    Heard heard;
};

TEST_F(OfflineMapTest, ACutDownloadResumesWithRangeAndEndsByteForByte)
{
    auto manager = make();
    // The catalogue arrives after construction, hence the wait. Searching by a name fragment finds
    // one city.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return manager->getOfflineCityList().size() == 2; }));
    EXPECT_EQ(manager->searchCity("嵘洲").size(), 1);
    EXPECT_TRUE(manager->searchCity("北京").isEmpty());
    // An id absent from the catalogue is refused, with NotFound.
    EXPECT_FALSE(manager->start(9999));
    EXPECT_EQ(manager->errorOf(9999), OfflineMapError::NotFound);

    // The server cuts the download after a third of the bytes. The first start ends in a network
    // error and a suspended state, with size equal to the bytes kept and nothing registered.
    const qint64 cut = package.size() / 3;
    server.cutNextDownloadAfter(size_t(cut));
    ASSERT_TRUE(manager->start(1001));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.offline.contains({OfflineReportError, 1001}); }, 10000));
    OfflineUpdateElement e = manager->getUpdateInfo(1001);
    EXPECT_EQ(e.status, OfflineStatusSuspended);
    EXPECT_EQ(manager->errorOf(1001), OfflineMapError::Network);
    EXPECT_EQ(e.size, cut);
    EXPECT_LT(e.ratio, 100);
    EXPECT_TRUE(sources->packages().isEmpty());

    heard.offline.clear();
    ASSERT_TRUE(manager->start(1001));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return manager->getUpdateInfo(1001).status == OfflineStatusFinished; }, 10000));
    const auto seen = server.seen();
    // The resumed request sends Range from the cut offset, and If-Range with the package's sha256
    // in quotes.
    EXPECT_EQ(seen.back().range, "bytes=" + std::to_string(cut) + "-");
    EXPECT_EQ(seen.back().ifRange, "\"" + MapTest::MapTestServer::sha256(package.toStdString()) + "\"");
    QFile done(manager->packagePath(1001));
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), package);
    EXPECT_EQ(manager->getUpdateInfo(1001).ratio, 100);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.offline.contains({OfflineReportProgress, 1001}); }));
    ASSERT_EQ(sources->packages().size(), 1);
    // A zoom-13 tile read from the registered package equals what SampleTiles produced for it.
    const TileId t = Mercator::tileFor({30.27, 120.15}, 13);
    EXPECT_EQ(sources->packages().first()->tileData(t), SampleTiles::png(t));
    // A finished package that matches the catalogue is not started again.
    EXPECT_FALSE(manager->start(1001));  // complete and current

    // A new run finds the map again; a newer catalogue marks it updatable.
    manager.reset();
    sources = std::make_shared<TileSources>();
    // The new catalogue names different bytes and a newer version. The new manager registers the
    // package already on disk at construction, then reports a new version and marks the city
    // updatable.
    setCatalogue(package + QByteArray(16, '\0'), "20270101");
    auto again = make();
    EXPECT_EQ(sources->packages().size(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.offline.contains({OfflineReportNewVersion, 1001}); }));
    EXPECT_EQ(again->getUpdateInfo(1001).status, OfflineStatusUpdatable);
    EXPECT_EQ(again->getAllUpdateInfo().size(), 1);
}

TEST_F(OfflineMapTest, ACatalogueOfWrongShapesNeitherReplacesNorEmptiesTheKeptOne)
{
    auto manager = make();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.offline.contains({OfflineReportCatalogue, 0}); }));
    ASSERT_EQ(manager->getOfflineCityList().size(), 2);
    // Missing, non-array, object or null cities; entries that are not objects; a boolean id; no
    // sha256; and an id of .5, which is not JSON. The test expects every one of them rejected.
    const QByteArray bodies[] = {
        R"({"status":0,"result":{}})",
        R"({"status":0,"result":{"cities":"abc"}})",
        R"({"status":0,"result":{"cities":{"id":1001}}})",
        R"({"status":0,"result":{"cities":null}})",
        R"({"status":0,"result":{"cities":[0,"x",[],null]}})",
        R"({"status":0,"result":{"cities":[{"id":true,"name":"嵘洲市","size":10,"sha256":"00"}]}})",
        R"({"status":0,"result":{"cities":[{"id":3,"name":"无校验","size":10}]}})",
        R"({"status":0,"result":{"cities":[{"id":.5}]}})",
    };
    for (const QByteArray& body : bodies) {
        server.setReply("offline/cities", body);
        heard.offline.clear();
        // The request count from before the refresh lets the test wait for the new request to have
        // been made.
        const int asked = server.count("/map/offline/cities");
        manager->refreshCatalogue();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return server.count("/map/offline/cities") > asked; }));
        // Extra time for a catalogue report that must not come.
        TestSupport::waitUntil([] { return false; }, 100);
        EXPECT_FALSE(heard.offline.contains({OfflineReportCatalogue, 0})) << body.toStdString();
        ASSERT_EQ(manager->getOfflineCityList().size(), 2) << body.toStdString();
        EXPECT_EQ(manager->getOfflineCityList().first().cityID, 1001);
    }
    // Nor was an empty one saved: a new run reads the kept catalogue from the disk.
    manager.reset();
    // The server still serves the last bad body, so the two cities must come from the catalogue
    // saved earlier.
    auto again = make();
    EXPECT_EQ(again->getOfflineCityList().size(), 2);
}

TEST_F(OfflineMapTest, ACatalogueThatFailedIsAskedForAgainOnTheNextStart)
{
    // With the first catalogue request failing, the manager knows no city 1001, and start()
    // refuses it with NotFound.
    server.setReply("offline/cities", "busy", 503);
    auto manager = make();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.count("/map/offline/cities") == 1; }));
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_FALSE(manager->start(1001));
    EXPECT_EQ(manager->errorOf(1001), OfflineMapError::NotFound);

    setCatalogue(package);
    // ensureCatalogue() asks again because no catalogue has arrived yet, making the second
    // request.
    manager->ensureCatalogue();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.offline.contains({OfflineReportCatalogue, 0}); }));
    EXPECT_EQ(server.count("/map/offline/cities"), 2);
    EXPECT_TRUE(manager->start(1001));
    // Once one has come, a start asks no more.
    manager->ensureCatalogue();
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(server.count("/map/offline/cities"), 2);
    // Pauses the download just started.
    manager->pause(1001);
}

TEST_F(OfflineMapTest, APackageOtherThanTheCatalogueNamesIsNeverUsed)
{
    QByteArray damaged = package;
    // Flipping bits of the middle byte keeps the size but changes the sha256.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    // The catalogue still names the good package's size and checksum.
    const struct {
        const char* what;
        QByteArray served;
        OfflineMapError error;
        int status;
        // The highest size the .part file may have; -1 means it must not exist.
        qint64 maxPartBytes;  // what may stay to resume from; -1: nothing at all
    } cases[] = {
        {"damaged", damaged, OfflineMapError::Damaged, OfflineStatusFailed, -1},
        {"longer than announced", package + QByteArray(256 * 1024, 'x'), OfflineMapError::Network,
         OfflineStatusSuspended, package.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setPackage(1001, c.served);
        heard.offline.clear();
        // Each case uses a new manager on the same folder, which is why remove() at the end
        // matters.
        auto manager = make();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !manager->getOfflineCityList().isEmpty(); }));
        ASSERT_TRUE(manager->start(1001));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return heard.offline.contains({OfflineReportError, 1001}); }, 10000));
        EXPECT_EQ(manager->errorOf(1001), c.error);
        EXPECT_EQ(manager->getUpdateInfo(1001).status, c.status);
        EXPECT_TRUE(sources->packages().isEmpty());
        EXPECT_FALSE(QFile::exists(manager->packagePath(1001)));
        const QFileInfo part(manager->packagePath(1001) + ".part");
        if (c.maxPartBytes < 0)
            EXPECT_FALSE(part.exists());
        else
            EXPECT_LE(part.size(), c.maxPartBytes);
        // Clears what the case left for 1001, so the next case starts fresh.
        manager->remove(1001);
    }
}

}  // namespace

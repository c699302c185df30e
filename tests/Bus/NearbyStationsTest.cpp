/*
 * Tests the nearby-station finder and the station URL builders. StationRequests URLs are compared
 * in fully encoded form. GetNearByStations is run against a BusFixture simulator. With
 * DataContext's new-DB flag set it answers from the local database; otherwise, or when the
 * database finds nothing near, it asks extend/station.json. Only the latest question answers,
 * replies that are not a readable JSON object go to the fail callback, and a destroyed finder
 * answers nothing. The last test covers ScreenMakers::findNearbyStations, which makes a finder a
 * child of its owner that goes after one answer or a failure.
 */
#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/GetNearByStations.h"
#include "Classes/Bus/StationRequests.h"
#include "tests/Bus/BusFixture.h"

#include <QSet>

namespace {

TEST(StationRequestsTest, UrlsAsTheServersReadThem)
{
    const QString base = QStringLiteral("http://h:1/rt/");
    // Positions are written longitude first and rounded to six decimals, so 121.4737012 becomes
    // 121.473701 and 31.2304158 becomes 31.230416; keys such as justcurcity, distinct and jump
    // stay present with empty values, and keywords and categories are percent-encoded as UTF-8.
    const struct {
        QUrl url;
        const char* expected;
    } cases[] = {
        {StationRequests::nearbyUrl(base, 121.4737012, 31.2304158),
         "http://h:1/rt/extend/station.json?pos=121.473701,31.230416&range=1500&limit=50&justcurcity=&distinct="},
        {StationRequests::stationByIdUrl(base, 3071), "http://h:1/rt/station.json?id=3071"},
        {StationRequests::stationByKeywordUrl(base, QStringLiteral("人民广场")),
         "http://h:1/rt/search/station.json?query=%E4%BA%BA%E6%B0%91%E5%B9%BF%E5%9C%BA&jump="},
        // A typed "&" or "=" stays inside its value.
        {StationRequests::stationByKeywordUrl(base, QStringLiteral("a&b=c")),
         "http://h:1/rt/search/station.json?query=a%26b%3Dc&jump="},
        {StationRequests::stationByPosUrl(base, QStringLiteral("121.5"), QStringLiteral("31.25")),
         "http://h:1/rt/station.json?pos=121.5,31.25"},
        // sign = MD5("42" "abcdefghijklm" "bus"), upper-case hex.
        {StationRequests::placeUrl(QStringLiteral("http://p:20005/poi/"), QStringLiteral("bus"), 42,
                                   QStringLiteral("abcdefghijklm")),
         "http://p:20005/poi/SinglePOI.ashx?category=bus&id=42&sign=4FADD45B8CD591C78E6A68D5848CAD60"},
        {StationRequests::placeUrl(QStringLiteral("http://p:20005/poi/"), QStringLiteral("餐饮"), 7,
                                   QStringLiteral("abcdefghijklm")),
         "http://p:20005/poi/SinglePOI.ashx?category=%E9%A4%90%E9%A5%AE&id=7&sign=B4292EB47750795EB9E782D508AAC534"},
    };
    // FullyEncoded makes the comparison see the percent escapes rather than decoded characters.
    for (const auto& c : cases)
        EXPECT_EQ(c.url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected));
}

// Each test starts with the database marked new and a finder whose answers collect in answers;
// TearDown destroys the finder first, while the simulator it may still be talking to is running,
// and only then clears the flag.
class NearbyStationsTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        DataContext::setIsNewDB(true);
        finder = std::make_unique<GetNearByStations>();
        finder->setCallback([this](const Poi& poi) { answers.append(poi); });
    }
    void TearDown() override
    {
        finder.reset();
        DataContext::setIsNewDB(false);
        BusFixture::TearDown();
    }

    const citysim::Stop& stop(int index) const { return sim->city().stops[index]; }
    // Pumps the UI event loop for up to 5 s until at least count answers have arrived.
    bool waitForAnswers(int count)
    {
        return ui->pumpUntil([&] { return answers.size() >= count; }, 5000);
    }

    std::unique_ptr<GetNearByStations> finder;
    QList<Poi> answers;
};

TEST_F(NearbyStationsTest, CompleteDatabaseAnswersWithoutTheServer)
{
    finder->getPoiWithLon(stop(0).lon, stop(0).lat);
    ASSERT_TRUE(waitForAnswers(1));
    const Poi& poi = answers.first();
    ASSERT_FALSE(poi.list.isEmpty());
    // The database answer holds at most 20 entries, one per station name, led by the group of the
    // stop that was asked about.
    EXPECT_LE(poi.list.size(), 20);
    EXPECT_EQ(poi.list.first().name, sim->city().groups[stop(0).group].name);
    QSet<QString> names;
    for (const PoiListItem& item : poi.list)
        names.insert(item.name);
    EXPECT_EQ(names.size(), poi.list.size()) << "one station per name";
    EXPECT_TRUE(requests("extend/station.json").isEmpty());
}

TEST_F(NearbyStationsTest, ServerAskedWhenTheDatabaseIsIncompleteOrKnowsNothingNear)
{
    // With the database marked incomplete, the server is asked even for a point it could answer.
    DataContext::setIsNewDB(false);
    finder->getPoiWithLon(stop(0).lon, stop(0).lat);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(requests("extend/station.json").size(), 1);
    const citysim::LogEntry entry = requests("extend/station.json").first();
    EXPECT_EQ(entry.verdict, QStringLiteral("ok"));
    // The simulator logs the query as sent: longitude then latitude at six decimals, range 1500
    // and limit 50.
    EXPECT_EQ(entry.query,
              QStringLiteral("pos=%1,%2&range=1500&limit=50&justcurcity=&distinct=")
                  .arg(stop(0).lon, 0, 'f', 6)
                  .arg(stop(0).lat, 0, 'f', 6));
    EXPECT_FALSE(answers.first().list.isEmpty());
    EXPECT_LE(answers.first().list.size(), 50);

    // Far from every stored station: the database finds none and the server is asked; it knows
    // none either and the answer is an empty list.
    DataContext::setIsNewDB(true);
    // One degree off in both axes puts the point beyond every stored station.
    finder->getPoiWithLon(stop(0).lon + 1.0, stop(0).lat + 1.0);
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(requests("extend/station.json").size(), 2);
    EXPECT_TRUE(answers[1].list.isEmpty());
}

TEST_F(NearbyStationsTest, OriginSendsNothingAndOnlyTheLastServerQueryAnswers)
{
    // The origin (0, 0) yields neither an answer nor a request within 300 ms.
    finder->getPoiWithLon(0, 0);
    ui->pump(300);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(requests("extend/station.json").isEmpty());

    // Two server questions back to back: only the second answers, and the extra pump shows no late
    // answer from the first.
    finder->getPoiFromNetWorkWithLon(stop(0).lon, stop(0).lat);
    finder->getPoiFromNetWorkWithLon(stop(1).lon, stop(1).lat);
    ASSERT_TRUE(waitForAnswers(1));
    ui->pump(300);
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(NearbyStationsTest, OnlyTheLatestQuestionAnswersWhicheverWayItWasAsked)
{
    const citysim::LineDirection& line = sim->city().lines[0];
    const citysim::Stop& first = stop(line.stops.first());
    const citysim::Stop& last = stop(line.stops.last());
    const QString lastName = sim->city().groups[last.group].name;
    ASSERT_NE(sim->city().groups[first.group].name, lastName);

    // Two reads of the database, then a server question overtaken by a read.
    finder->getPoiWithLon(first.lon, first.lat);
    finder->getPoiWithLon(last.lon, last.lat);
    ASSERT_TRUE(waitForAnswers(1));
    ui->pump(500);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().list.first().name, lastName);

    answers.clear();
    // The 300 ms delay makes the server question finish after the database read issued behind it;
    // the 800 ms pump outlasts the delay and shows the stale reply never answers.
    citysim::Fault slow;
    slow.delayMs = 300;
    sim->faults().set(QStringLiteral("extend/station.json"), slow);
    finder->getPoiFromNetWorkWithLon(first.lon, first.lat);
    finder->getPoiFromDBWithLon(last.lon, last.lat);
    ASSERT_TRUE(waitForAnswers(1));
    ui->pump(800);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().list.first().name, lastName);
}

// Only a reply that says something about the stations answers: a lost connection, an error
// status whatever its body, and a body that is not a JSON object are told as failed, so that an
// owner keeps what it shows and can ask again. A JSON object without a usable list answers with
// no station; "success" is not judged.
TEST_F(NearbyStationsTest, OnlyAReadableReplyAnswersAndEveryOtherIsToldAsFailed)
{
    const QByteArray station = R"({"id":"9","name":"甲站","pos":[118.1,24.9],"distance":0.2})";
    // body replaces the reply with a given status and text; kind picks one of the simulator's
    // canned faults.
    auto body = [](int status, const QByteArray& text) {
        citysim::Fault fault;
        fault.kind = citysim::FaultKind::Body;
        fault.status = status;
        fault.body = text;
        return fault;
    };
    auto kind = [](citysim::FaultKind k) {
        citysim::Fault fault;
        fault.kind = k;
        return fault;
    };
    const struct {
        const char* shape;
        citysim::Fault fault;
        std::optional<QStringList> names;  // none: told as failed
    } cases[] = {
        {"a list", body(200, R"({"success":1,"result":[)" + station + "]}"), QStringList{QStringLiteral("甲站")}},
        {"status 500 with a list", body(500, R"({"success":1,"result":[)" + station + "]}"), std::nullopt},
        {"status 500 with a text", kind(citysim::FaultKind::Http500), std::nullopt},
        {"status 404", body(404, R"({"success":0,"message":"no such page"})"), std::nullopt},
        {"not JSON", kind(citysim::FaultKind::NotJson), std::nullopt},
        {"the connection cut mid-body", kind(citysim::FaultKind::Truncated), std::nullopt},
        {"JSON cut short", body(200, R"({"success":1,"result":[{"id":"9","na)"), std::nullopt},
        {"a JSON list, not an object", body(200, "[" + station + "]"), std::nullopt},
        {"no result", body(200, R"({"success":1})"), QStringList{}},
        {"result an object", body(200, R"({"success":1,"result":)" + station + "}"), QStringList{}},
        {"result a text", body(200, R"({"success":1,"result":"甲站"})"), QStringList{}},
        {"an empty list", body(200, R"({"success":1,"result":[]})"), QStringList{}},
        {"success 0 with a list", body(200, R"({"success":0,"result":[)" + station + "]}"),
         QStringList{QStringLiteral("甲站")}},
    };
    // Both counters are reset for each case, and exactly one of them must end at one.
    int failures = 0;
    finder->setFailCallback([&failures] { ++failures; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        failures = 0;
        answers.clear();
        sim->faults().set(QStringLiteral("extend/station.json"), c.fault);
        finder->getPoiFromNetWorkWithLon(stop(0).lon, stop(0).lat);
        // Waits for whichever comes first, an answer or a failure.
        ASSERT_TRUE(ui->pumpUntil([&] { return failures + answers.size() > 0; }, 5000));
        ui->pump(200);  // nothing more comes
        if (!c.names) {
            EXPECT_EQ(failures, 1);
            EXPECT_TRUE(answers.isEmpty());
            continue;
        }
        EXPECT_EQ(failures, 0);
        ASSERT_EQ(answers.size(), 1);
        QStringList names;
        for (const PoiListItem& item : answers.first().list)
            names.append(item.name);
        EXPECT_EQ(names, *c.names);
    }
}

TEST_F(NearbyStationsTest, NoAnswerReachesAFinderThatIsGone)
{
    finder->getPoiWithLon(stop(0).lon, stop(0).lat);
    finder->getPoiFromNetWorkWithLon(stop(0).lon, stop(0).lat);
    // Destroying the finder with both a database read and a server question pending: neither
    // reaches answers.
    finder.reset();
    ui->pump(500);
    EXPECT_TRUE(answers.isEmpty());
}

// The question the service screens ask (the tile home's nearest-station bar) lives as a child of
// the asking screen: it answers once and goes, goes unanswered when the server fails, or goes
// unanswered with the screen.
TEST_F(NearbyStationsTest, TheRegisteredNearbyQuestionAnswersItsOwnerOnceOrGoesWithIt)
{
    auto owner = std::make_unique<QObject>();
    // The owner is a plain QObject; the question becomes its one GetNearByStations child.
    ScreenMakers::findNearbyStations(owner.get(), stop(0).lon, stop(0).lat,
                                     [this](const Poi& poi) { answers.append(poi); });
    EXPECT_EQ(owner->findChildren<GetNearByStations*>().size(), 1);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers.first().list.first().name, sim->city().groups[stop(0).group].name);
    // After answering, the child is removed from the owner, so the question answers once.
    EXPECT_TRUE(ui->pumpUntil([&] { return owner->findChildren<GetNearByStations*>().isEmpty(); }));

    DataContext::setIsNewDB(false);  // the server is asked
    // Under both Http500 and Truncated the request reaches the server and the child goes, but the
    // answer count stays at one.
    for (const citysim::FaultKind kind : {citysim::FaultKind::Http500, citysim::FaultKind::Truncated}) {
        SCOPED_TRACE(int(kind));
        citysim::Fault fault;
        fault.kind = kind;
        sim->faults().set(QStringLiteral("extend/station.json"), fault);
        // The request count is taken first so the wait below sees this question's own request.
        const int asked = int(requests("extend/station.json").size());
        ScreenMakers::findNearbyStations(owner.get(), stop(1).lon, stop(1).lat,
                                         [this](const Poi& poi) { answers.append(poi); });
        ASSERT_TRUE(waitForRequests("extend/station.json", asked + 1));
        EXPECT_TRUE(ui->pumpUntil([&] { return owner->findChildren<GetNearByStations*>().isEmpty(); }));
        EXPECT_EQ(answers.size(), 1);
    }
    sim->faults().clear(QStringLiteral("extend/station.json"));

    ScreenMakers::findNearbyStations(owner.get(), stop(1).lon, stop(1).lat,
                                     [this](const Poi& poi) { answers.append(poi); });
    // Destroying the owner while a question is pending leaves it unanswered through a 500 ms pump.
    owner.reset();
    ui->pump(500);
    EXPECT_EQ(answers.size(), 1);
}

}  // namespace

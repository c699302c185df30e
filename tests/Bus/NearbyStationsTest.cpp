#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/GetNearByStations.h"
#include "Classes/Bus/StationRequests.h"
#include "tests/Bus/BusFixture.h"

#include <QSet>

namespace {

TEST(StationRequestsTest, UrlsAsTheServersReadThem)
{
    const QString base = QStringLiteral("http://h:1/rt/");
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
    for (const auto& c : cases)
        EXPECT_EQ(c.url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.expected));
}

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
    DataContext::setIsNewDB(false);
    finder->getPoiWithLon(stop(0).lon, stop(0).lat);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(requests("extend/station.json").size(), 1);
    const citysim::LogEntry entry = requests("extend/station.json").first();
    EXPECT_EQ(entry.verdict, QStringLiteral("ok"));
    EXPECT_EQ(entry.query,
              QStringLiteral("pos=%1,%2&range=1500&limit=50&justcurcity=&distinct=")
                  .arg(stop(0).lon, 0, 'f', 6)
                  .arg(stop(0).lat, 0, 'f', 6));
    EXPECT_FALSE(answers.first().list.isEmpty());
    EXPECT_LE(answers.first().list.size(), 50);

    // Far from every stored station: the database finds none and the server is asked; it knows
    // none either and the answer is an empty list.
    DataContext::setIsNewDB(true);
    finder->getPoiWithLon(stop(0).lon + 1.0, stop(0).lat + 1.0);
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(requests("extend/station.json").size(), 2);
    EXPECT_TRUE(answers[1].list.isEmpty());
}

TEST_F(NearbyStationsTest, OriginSendsNothingAndOnlyTheLastServerQueryAnswers)
{
    finder->getPoiWithLon(0, 0);
    ui->pump(300);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(requests("extend/station.json").isEmpty());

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

// A lost connection is told apart from an answer, so that an owner can ask again; a reply that is
// no list still answers, with no station.
TEST_F(NearbyStationsTest, AQuestionWithoutAReplyIsToldAsFailed)
{
    int failures = 0;
    finder->setFailCallback([&failures] { ++failures; });
    const struct {
        citysim::FaultKind kind;
        int failures;
        int answers;
    } cases[] = {{citysim::FaultKind::Truncated, 1, 0}, {citysim::FaultKind::NotJson, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        failures = 0;
        answers.clear();
        citysim::Fault fault;
        fault.kind = c.kind;
        sim->faults().set(QStringLiteral("extend/station.json"), fault);
        finder->getPoiFromNetWorkWithLon(stop(0).lon, stop(0).lat);
        ASSERT_TRUE(ui->pumpUntil([&] { return failures + answers.size() > 0; }, 5000));
        ui->pump(200);
        EXPECT_EQ(failures, c.failures);
        ASSERT_EQ(answers.size(), c.answers);
        for (const Poi& answer : answers)
            EXPECT_TRUE(answer.list.isEmpty());
    }
}

TEST_F(NearbyStationsTest, NoAnswerReachesAFinderThatIsGone)
{
    finder->getPoiWithLon(stop(0).lon, stop(0).lat);
    finder->getPoiFromNetWorkWithLon(stop(0).lon, stop(0).lat);
    finder.reset();
    ui->pump(500);
    EXPECT_TRUE(answers.isEmpty());
}

// The question the service screens ask (the tile home's nearest-station bar) lives as a child of
// the asking screen: it answers once and goes, or goes unanswered with the screen.
TEST_F(NearbyStationsTest, TheRegisteredNearbyQuestionAnswersItsOwnerOnceOrGoesWithIt)
{
    auto owner = std::make_unique<QObject>();
    ScreenMakers::findNearbyStations(owner.get(), stop(0).lon, stop(0).lat,
                                     [this](const Poi& poi) { answers.append(poi); });
    EXPECT_EQ(owner->findChildren<GetNearByStations*>().size(), 1);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers.first().list.first().name, sim->city().groups[stop(0).group].name);
    EXPECT_TRUE(ui->pumpUntil([&] { return owner->findChildren<GetNearByStations*>().isEmpty(); }));

    ScreenMakers::findNearbyStations(owner.get(), stop(1).lon, stop(1).lat,
                                     [this](const Poi& poi) { answers.append(poi); });
    owner.reset();
    ui->pump(500);
    EXPECT_EQ(answers.size(), 1);
}

}  // namespace

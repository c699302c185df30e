/*
 * Sends requests to the simulated servers started by SimClient::startedSim and compares the
 * answers with the generated city. CityServerTest first deciphers the city credential as a client
 * would, base64-decoding key and ciphertext and then applying triple DES in ECB mode, and sends it
 * as Basic authorization. Its city() builds the request URL on the city server, and result() also
 * requires success 1 and unwraps result. The tests check that every city endpoint refuses other
 * credentials and keeps them out of its log. They check that line, station, nearby and journey
 * answers agree with the city and its static document, and that buses move only as the simulated
 * clock advances. They also check the static, place and report servers with their own credential,
 * signature and form rules. LineChoiceTest checks the top-level shape of the empty answers for
 * unknown lines.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "Platform/Crypto/Crypto.h"
#include "SimClient.h"

using namespace citysim;
using SimClient::Fields;
using SimClient::md5;

namespace {

// A salt of thirteen 'k' characters, placed between id and category in the place signature.
const QString kSalt(13, QLatin1Char('k'));

class CityServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so every test may assume a running sim.
        ASSERT_TRUE(sim = SimClient::startedSim());
        // The credential as a client gets it: deciphered from the city record with the key.
        const auto key = Crypto::base64Decode(sim->secrets().desKey.toLatin1(), Crypto::Base64Alphabet::WebSafe);
        const auto cipher = Crypto::base64Decode(sim->secrets().encipheredCityCredential().toLatin1());
        const auto plain = Crypto::tripleDesEcb(*cipher, *key, Crypto::CipherOp::Decrypt);
        ASSERT_TRUE(plain.has_value());
        // The deciphered bytes behind the Basic scheme form the header that every city request
        // sends.
        authorization = "Basic " + *plain;
    }

    // Sends a GET to the city server with the given header, so tests can also try wrong
    // credentials; query must already be key=value pairs joined by &.
    SimClient::Answer city(const QString& request, const QString& query, const QByteArray& auth) const
    {
        return SimClient::get(sim->baseUrl(SimServer::City) + request + QLatin1Char('?') + query, auth);
    }
    // Requires success 1, printing the request and the first 300 bytes of the body on failure, and
    // returns the result object, which is empty when result is absent.
    QJsonObject result(const QString& request, const QString& query) const
    {
        const SimClient::Answer a = city(request, query, authorization);
        EXPECT_EQ(a.success(), 1) << request.toStdString() << " " << a.body.left(300).constData();
        return a.json().value("result").toObject();
    }

    std::unique_ptr<CitySim> sim;
    QByteArray authorization;
};

TEST_F(CityServerTest, EveryRequestNeedsTheCityCredential)
{
    const LineDirection& line = sim->city().lines[0];
    const QString station = QString::number(sim->city().stops[line.stops[1]].id);
    const QString from = sim->city().groups[sim->city().stops[line.stops[0]].group].name;
    const QString to = sim->city().groups[sim->city().stops[line.stops[2]].group].name;
    // One request per city endpoint, each with parameters the server accepts; the
    // extend/station.json query is written out by hand, with its empty fields.
    const QList<std::pair<QString, QString>> requests{
        {"latestio.json",
         SimClient::query({{"lid", QString::number(line.staticId)},
                           {"pos", "118.680000,24.880000"},
                           {"lname", line.name},
                           {"detail", ""}})},
        {"search/line.json", SimClient::query({{"query", line.name}, {"pos", "118.680000,24.880000"}, {"jump", ""}})},
        {"station.json", SimClient::query({{"id", station}})},
        {"search/station.json", SimClient::query({{"query", from}, {"jump", ""}})},
        {"extend/station.json", "pos=118.680000,24.880000&range=1500&limit=50&justcurcity=&distinct="},
        {"search/switch.json", SimClient::query({{"from", from}, {"to", to}, {"count", "50"}})},
        {"switch.json", SimClient::query({{"from", from}, {"to", to}, {"id", "1"}, {"detail", ""}})},
    };
    for (const auto& [request, query] : requests) {
        const SimClient::Answer ok = city(request, query, authorization);
        EXPECT_EQ(ok.status, 200) << request.toStdString();
        EXPECT_EQ(ok.success(), 1) << request.toStdString() << " " << ok.body.left(200).constData();
        EXPECT_TRUE(ok.json().contains("result"));
        // Three refusals per endpoint: no header, a Basic header with another credential, and the
        // right credential under the Bearer scheme, where mid(6) drops the six characters of
        // "Basic ".
        for (const QByteArray& wrong :
             {QByteArray(), QByteArray("Basic cm9uZ3pob3U6d3Jvbmc="), "Bearer " + authorization.mid(6)}) {
            const SimClient::Answer refused = city(request, query, wrong);
            EXPECT_EQ(refused.status, 401) << request.toStdString();
            EXPECT_EQ(refused.success(), 0);
        }
    }
    // The last logged request is the Bearer one sent to the last endpoint, so its verdict and
    // masked header show how refusals are logged.
    const LogEntry last = sim->log().entries().last();
    EXPECT_EQ(last.verdict, QStringLiteral("bad-credential"));
    EXPECT_EQ(last.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ***"));
    for (const LogEntry& e : sim->log().entries())
        EXPECT_FALSE(e.header(QStringLiteral("Authorization")).contains(QString::fromLatin1(authorization.mid(6))));
}

// For every direction in the static document, asks latestio.json by its static id at its second
// station and checks the live answer against the document.
TEST_F(CityServerTest, LineAnswersAgreeWithTheStaticDocument)
{
    const QJsonObject doc = QJsonDocument::fromJson(sim->city().staticDocument()).object().value("result").toObject();
    QHash<QString, QString> stationName;
    for (const QJsonValue& g : doc.value("station").toArray())
        for (const QJsonValue& s : g["stas"].toArray())
            stationName.insert(s["id"].toString(), g["n"].toString());

    for (const QJsonValue& group : doc.value("line").toArray()) {
        for (const QJsonValue& dire : group["dires"].toArray()) {
            const QString staticId = dire["id"].toString();
            const QJsonArray stas = dire["stas"].toArray();
            // Every direction has at least two stops, so index 1 exists.
            const QString sid = stas[1]["id"].toString();
            const QJsonObject r = result(QStringLiteral("latestio.json"),
                                         SimClient::query({{"lid", staticId}, {"sid", sid}, {"detail", ""}}));
            // type marks an answer about one known line; a choice of lines has none, as the search
            // tests show.
            ASSERT_TRUE(r.contains("type"));
            const QJsonObject home = r.value("line_home").toObject();
            const QJsonObject header = home.value("line").toObject();
            EXPECT_EQ(header.value("name").toString(), group["n"].toString());
            // The real-time id is another number ending in the same digit.
            const QString realtimeId = QString::number(header.value("id").toInt());
            EXPECT_NE(realtimeId, staticId);
            EXPECT_EQ(realtimeId.right(1), staticId.right(1));
            EXPECT_EQ(header.value("first_time").toString(), dire["time"][0].toString());
            EXPECT_EQ(header.value("ticketprice").toString(), dire["price"].toString());
            // The station asked for is echoed back as a number.
            EXPECT_EQ(r.value("req_sta_id").toInt(), sid.toInt());
            const QJsonArray sta = home.value("sta").toArray();
            ASSERT_EQ(sta.size(), stas.size());
            for (int i = 0; i < sta.size(); ++i) {
                EXPECT_EQ(QString::number(sta[i]["id"].toInt()), stas[i]["id"].toString());
                EXPECT_EQ(sta[i]["name"].toString(), stationName.value(stas[i]["id"].toString()));
            }
            // Asking again by the real-time id gives the same direction.
            const QJsonObject again = result(QStringLiteral("latestio.json"),
                                             SimClient::query({{"lid", realtimeId}, {"sid", sid}, {"detail", ""}}));
            EXPECT_EQ(again.value("line_home").toObject().value("line").toObject().value("id").toInt(),
                      realtimeId.toInt());
        }
    }
}

TEST_F(CityServerTest, BusesMoveBetweenRefreshes)
{
    const LineDirection& line = sim->city().lines[0];
    const QString query = SimClient::query({{"lid", QString::number(line.realtimeId)},
                                            {"pos", "118.680000,24.880000"},
                                            {"lname", line.name},
                                            {"detail", ""}});
    // The sim clock stays where it is set, so two requests in a row see the same buses.
    sim->clock().setTimeOfDay(9 * 3600);
    const QJsonArray before = result(QStringLiteral("latestio.json"), query).value("status").toArray();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(before, result(QStringLiteral("latestio.json"), query).value("status").toArray());  // frozen clock
    sim->clock().advance(30);
    // 30 simulated seconds later, the statuses differ.
    EXPECT_NE(before, result(QStringLiteral("latestio.json"), query).value("status").toArray());
    sim->clock().setTimeOfDay(3 * 3600);
    // At 03:00 this line is out of service, so no bus is reported.
    EXPECT_TRUE(result(QStringLiteral("latestio.json"), query).value("status").toArray().isEmpty());
}

TEST_F(CityServerTest, NamesStationsAndNearby)
{
    const City& c = sim->city();
    const LineDirection& line = c.lines[2];
    // An exact name gives the line in full; a part of one, a choice; nothing, an empty choice.
    EXPECT_TRUE(result(QStringLiteral("search/line.json"),
                       SimClient::query({{"query", line.name}, {"pos", "0.000000,0.000000"}, {"jump", ""}}))
                    .contains("type"));
    // "1" is expected to match more than one line name, so a list of lines comes back instead of
    // one line.
    const QJsonObject choice
        = result(QStringLiteral("search/line.json"), SimClient::query({{"query", "1"}, {"pos", "0,0"}, {"jump", ""}}));
    EXPECT_FALSE(choice.contains("type"));
    EXPECT_GT(choice.value("line").toArray().size(), 1);
    EXPECT_TRUE(result(QStringLiteral("search/line.json"),
                       SimClient::query({{"query", "没有这条线"}, {"pos", "0,0"}, {"jump", ""}}))
                    .value("line")
                    .toArray()
                    .isEmpty());

    const Stop& stop = c.stops[line.stops[1]];
    const QString name = c.groups[stop.group].name;
    // station.json takes a stop id and answers with the stop's group name and the lines that call
    // there.
    const QJsonObject detail
        = result(QStringLiteral("station.json"), SimClient::query({{"id", QString::number(stop.id)}}));
    EXPECT_EQ(detail.value("sta").toObject().value("name").toString(), name);
    bool listed = false;
    for (const QJsonValue& l : detail.value("line").toArray()) {
        listed = listed || l["name"].toString() == line.name;
        for (const QJsonValue& d : l["dire"].toArray())
            EXPECT_FALSE(d["to"].toString().isEmpty());
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(result(QStringLiteral("search/station.json"), SimClient::query({{"query", name}, {"jump", ""}}))
                  .value("sta")
                  .toObject()
                  .value("name"),
              name);
    const QJsonObject several = result(QStringLiteral("search/station.json"),
                                       SimClient::query({{"query", QStringLiteral("路")}, {"jump", ""}}));
    // A single character found in many station names gives a row_count above 1 rather than one
    // station.
    EXPECT_GT(several.value("row_count").toInt(), 1);
    // The test relies on no stop having id 1; an unknown id gives success 0.
    EXPECT_EQ(city(QStringLiteral("station.json"), QStringLiteral("id=1"), authorization).success(), 0);

    // The position is longitude then latitude with six decimals, the same form the other requests
    // send.
    const QString pos = QStringLiteral("%1,%2").arg(stop.lon, 0, 'f', 6).arg(stop.lat, 0, 'f', 6);
    const QJsonArray near = SimClient::get(sim->baseUrl(SimServer::City) + "extend/station.json?pos=" + pos
                                               + "&range=1500&limit=50&justcurcity=&distinct=",
                                           authorization)
                                .json()
                                .value("result")
                                .toArray();
    ASSERT_FALSE(near.isEmpty());
    // Searching at the stop's own position finds its group first, within 0.05 km, or 50 m.
    EXPECT_EQ(near[0]["name"].toString(), name);
    EXPECT_LT(near[0]["distance"].toDouble(), 0.05);  // kilometres
    // Results come sorted by non-decreasing distance.
    for (int i = 1; i < near.size(); ++i)
        EXPECT_LE(near[i - 1]["distance"].toDouble(), near[i]["distance"].toDouble());
}

TEST_F(CityServerTest, JourneysDirectAndWithAChange)
{
    const City& c = sim->city();
    const LineDirection& line = c.lines[0];
    const QString from = c.groups[c.stops[line.stops[0]].group].name;
    const QString to = c.groups[c.stops[line.stops[4]].group].name;
    const QJsonObject found
        = result(QStringLiteral("search/switch.json"), SimClient::query({{"from", from}, {"to", to}, {"count", "50"}}));
    const QJsonArray plans = found.value("solution").toArray();
    ASSERT_FALSE(plans.isEmpty());
    EXPECT_EQ(plans[0]["type"].toInt(), 1);
    EXPECT_EQ(plans[0]["line"][0]["interval"].toInt(), 4);

    // The detail is requested with the id the search gave its first plan.
    const QJsonObject detail
        = result(QStringLiteral("switch.json"),
                 SimClient::query({{"from", from}, {"to", to}, {"id", plans[0]["id"].toString()}, {"detail", ""}}));
    EXPECT_EQ(detail.value("from_id").toInt(), c.stops[line.stops[0]].id);
    QStringList extendNames;
    for (const QJsonValue& s : detail.value("extend").toObject().value("station").toArray())
        extendNames << s["name"].toString();
    // extend lists stations along the plan, and these include both ends.
    EXPECT_TRUE(extendNames.contains(from) && extendNames.contains(to));

    // An unknown origin name gives success 0.
    EXPECT_EQ(city(QStringLiteral("search/switch.json"),
                   SimClient::query({{"from", "不存在站"}, {"to", to}, {"count", "50"}}), authorization)
                  .success(),
              0);
}

TEST_F(CityServerTest, StaticPlaceAndReportEndpoints)
{
    const QString staticUrl
        = sim->baseUrl(SimServer::Static) + QStringLiteral("IGet/StaticBusData.json?area=rongzhou&full=");
    // The static server takes its own credential, not the city one.
    const SimClient::Answer document = SimClient::get(staticUrl, "Basic " + sim->secrets().staticCredential.toLatin1());
    EXPECT_EQ(document.status, 200);
    // The body is byte for byte the generated document, since their MD5 digests match.
    EXPECT_EQ(Crypto::md5Hex(document.body), sim->city().staticDocumentMd5());
    EXPECT_EQ(SimClient::get(staticUrl, "Basic " + QByteArray(20, 'x')).status, 401);
    EXPECT_EQ(SimClient::get(staticUrl).status, 401);
    // A valid credential with another area still yields success 0.
    EXPECT_EQ(
        SimClient::get(sim->baseUrl(SimServer::Static) + QStringLiteral("IGet/StaticBusData.json?area=xiamen&full="),
                       "Basic " + sim->secrets().staticCredential.toLatin1())
            .success(),
        0);

    const Place& place = sim->city().places[5];  // a bicycle dock
    auto poi = [&](const QString& sign) {
        return SimClient::get(
            sim->baseUrl(SimServer::Poi) + "SinglePOI.ashx?"
            + SimClient::query({{"category", place.category}, {"id", QString::number(place.id)}, {"sign", sign}}));
    };
    // The sign is the MD5 of id, salt and category in that order; the same parts in another order
    // are refused below.
    const SimClient::Answer found = poi(md5(QString::number(place.id) + kSalt + place.category));
    EXPECT_EQ(found.success(), 1);
    const QJsonObject record = found.json().value("result").toObject();
    EXPECT_EQ(record.value("name").toString(), place.name);
    // Place 5 has one telephone number and live bicycle data in its dynamic part.
    EXPECT_EQ(record.value("tel").toArray().size(), 1);
    EXPECT_TRUE(record.value("dynamic").toObject().contains("bicycle"));
    EXPECT_EQ(poi(md5(place.category + kSalt + QString::number(place.id))).success(), 0);

    const QString report = sim->baseUrl(SimServer::Report) + QStringLiteral("System/UserFeedbackAdd.ashx");
    const Fields fields{{"areaId", "1"}, {"platformId", "PlatformType-Ios"}, {"versionNo", "1.0.0"}, {"content", "  "}};
    // The report endpoint takes a form POST without any credential.
    EXPECT_EQ(SimClient::postForm(report, fields).success(), 1);
    const LogEntry logged = sim->log().entriesFor(QStringLiteral("UserFeedbackAdd.ashx")).last();
    EXPECT_EQ(logged.method, QStringLiteral("POST"));
    EXPECT_EQ(logged.param(QStringLiteral("platformId")), QStringLiteral("PlatformType-Ios"));
    // Whitespace-only content is stored as sent, not trimmed.
    EXPECT_EQ(logged.param(QStringLiteral("content")), QStringLiteral("  "));
}

}  // namespace

namespace {

// Uses the plain city credential from secrets directly, and reply returns the whole JSON so that
// top-level fields such as message can be checked.
class LineChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim = SimClient::startedSim());
        authorization = "Basic " + sim->secrets().cityCredential.toUtf8();
    }
    QJsonObject reply(const QString& request, const QString& query) const
    {
        const SimClient::Answer a
            = SimClient::get(sim->baseUrl(SimServer::City) + request + QLatin1Char('?') + query, authorization);
        // An unknown line still counts as success 1; an empty result, not a failure, signals it.
        EXPECT_EQ(a.success(), 1);
        return a.json();
    }
    std::unique_ptr<CitySim> sim;
    QByteArray authorization;
};

// A line the server does not know comes back as an empty choice: by id without a message (the
// app says "不存在此线路" itself), by name with the server's own message.
TEST_F(LineChoiceTest, EmptyChoicesWithAndWithoutMessage)
{
    // 999999 is taken to be an id that no direction has.
    const QJsonObject byId = reply(QStringLiteral("latestio.json"),
                                   SimClient::query({{"lid", "999999"}, {"pos", "0,0"}, {"lname", "没有"}, {"detail", ""}}));
    EXPECT_FALSE(byId.contains("message"));
    EXPECT_TRUE(byId.value("result").toObject().value("line").toArray().isEmpty());
    EXPECT_FALSE(byId.value("result").toObject().contains("type"));

    const QJsonObject byName = reply(QStringLiteral("search/line.json"),
                                     SimClient::query({{"query", "没有这条线"}, {"pos", "0,0"}, {"jump", ""}}));
    EXPECT_FALSE(byName.value("message").toString().isEmpty());
    EXPECT_TRUE(byName.value("result").toObject().value("line").toArray().isEmpty());
}

}  // namespace

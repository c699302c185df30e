/*
 * Runs a signed city request against a local city simulator and reads the answer into a city
 * record. It then reaches that city's server with the credential the record carries. `fetch` wraps
 * the callback-style `NetworkUtils` request in a blocking wait on a `Receiver`, which records the
 * outcome whether it succeeds or fails. The shared config points at the simulator during the test
 * and is restored afterwards.
 */
#include <gtest/gtest.h>

#include "Classes/App/RequestSigner.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/SingleArea.h"
#include "Classes/Data/NetworkUtils.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Data/TripleDES.h"
#include "Platform/Core/Config.h"
#include "Platform/Net/UrlQuery.h"
#include "Platform/Net/qt/QtHttpClient.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CitySim.h"

namespace {

// Both callbacks store the request and set `done`, so `fetch` returns either outcome and callers
// read `failed` or `statusCode` to tell them apart.
class Receiver : public QObject {
public:
    void finish(const NetworkRequest& request)
    {
        reply = request;
        done = true;
    }
    void fail(const NetworkRequest& request)
    {
        reply = request;
        done = true;
    }

    NetworkRequest reply;
    bool done = false;
};

NetworkRequest fetch(NetworkUtils& net, Receiver& receiver, const QUrl& url, const QString& authorization = QString())
{
    // Resetting `done` lets one receiver serve several fetches; without it, a later fetch would
    // return the previous reply at once.
    receiver.done = false;
    net.requestWithUrl(url, NetworkUtils::action(&receiver, &Receiver::finish),
                       NetworkUtils::action(&receiver, &Receiver::fail), &receiver, nullptr, authorization);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return receiver.done; }));
    return receiver.reply;
}

// A signed city request read into its record, and the city server reached with the credential
// the record carries, against the local simulator.
TEST(SimulatorExchangeTest, SignedCityRequestAndTheCredentialItCarries)
{
    citysim::CitySim sim;
    ASSERT_TRUE(sim.start());
    const Config saved = Config::shared();
    Config::setShared(sim.appConfig());

    const QString code = QStringLiteral("rongzhou");
    // The sign uses its own order of values, which differs from the URL's parameter order, and it
    // adds the salt between the app name and the version. The empty md5 value adds nothing.
    const QString sign = RequestSigner()
                             .add(7)
                             .add(code)
                             .add(QStringLiteral("tolvo"))
                             .addSalt()
                             .add(QStringLiteral("1.1"))
                             .add(QString())
                             .sign();
    const QUrl url = UrlQuery()
                         .add(QStringLiteral("mid"), 7)
                         .add(QStringLiteral("app"), QStringLiteral("tolvo"))
                         .add(QStringLiteral("apiver"), QStringLiteral("1.1"))
                         .add(QStringLiteral("Area"), code)
                         .add(QStringLiteral("md5"), QString())
                         .add(QStringLiteral("noticeid"), 0)
                         .add(QStringLiteral("Bgid"), 0)
                         .add(QStringLiteral("logoid"), 0)
                         .add(QStringLiteral("Sign"), sign)
                         .urlWithBase(sim.baseUrl(citysim::SimServer::Config) + QStringLiteral("SingleArea.ashx"));

    QtHttpClient client;
    NetworkUtils net(client);
    Receiver receiver;
    const NetworkRequest answer = fetch(net, receiver, url);
    ASSERT_FALSE(answer.failed);
    const auto reply = Json::parseObject(answer.responseData);
    ASSERT_TRUE(reply);
    const auto area = SingleArea::initWithDictionary(*reply);
    ASSERT_TRUE(area) << answer.responseString.toStdString();
    EXPECT_EQ(area->area_detail.code, code);
    EXPECT_FALSE(area->area_detail.static_data_md5.isEmpty());
    const auto pois = ReplyValues::hubPoints(Json::object(*reply, QLatin1StringView("result")));
    EXPECT_FALSE(pois.isEmpty());

    // The record's auth value is decrypted into the credential that the city server accepts as
    // Basic authorization.
    const QString credential = TripleDES::tripleDES(area->area_detail.api.auth, TripleDES::Decrypt);
    ASSERT_FALSE(credential.isEmpty());
    const QUrl station = UrlQuery()
                             .add(QStringLiteral("id"), 1)
                             .urlWithBase(area->area_detail.api.url + QStringLiteral("station.json"));
    // Only a non-401 answer is required here; the test checks the credential itself, not what the
    // station lookup returns.
    EXPECT_NE(fetch(net, receiver, station, QStringLiteral("Basic ") + credential).statusCode, 401);
    // One extra character must be refused, which shows the server really checks the credential.
    EXPECT_EQ(fetch(net, receiver, station, QStringLiteral("Basic ") + credential + QLatin1Char('x')).statusCode, 401);

    Config::setShared(saved);
    sim.stop();
}

}  // namespace

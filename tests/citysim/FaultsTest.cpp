/*
 * Exercises the simulator's fault injection, its control endpoint and its start-stop lifecycle.
 * Faults are set per endpoint or for every endpoint through the plan returned by faults(). They
 * can be given as Fault values, as ENDPOINT=KIND[:MS] settings, or through the control server's
 * HTTP paths. Each request then logs the fault it met and its verdict. The fixture sends one
 * signed city-list request that most tests aim faults at, while the standalone tests build their
 * own plan or simulator to check parsing, port clashes, the written app configuration and secret
 * generation.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <chrono>
#include <future>

#include "SimClient.h"

using namespace citysim;

namespace {

// Must equal the test secrets' sign salt. CitySimConfig checks that the written configuration
// carries exactly this value.
const QString kSalt(13, QLatin1Char('k'));

// Sets only kind, delay and message. remaining keeps its default, and a test assigns it by hand
// when a fault should fire a limited number of times.
Fault fault(FaultKind kind, int delayMs = 0, const QString& message = {})
{
    Fault f;
    f.kind = kind;
    f.delayMs = delayMs;
    f.message = message;
    return f;
}

class FaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim = SimClient::startedSim()); }

    // A signed city-list request: the simplest request of the configuration server.
    SimClient::Answer areaList(int timeoutMs = 3000) const
    {
        // The signature covers only platform and salt; the empty fullarea is left out of it.
        // timeoutMs bounds the client's wait, so a held or delayed answer returns within it.
        return SimClient::get(sim->baseUrl(SimServer::Config)
                                  + "AreaList.ashx?platform=ios&sign=" + SimClient::md5("ios" + kSalt) + "&fullarea=",
                              {}, timeoutMs);
    }

    std::unique_ptr<CitySim> sim;
};

TEST_F(FaultsTest, EachKindOfAnswerFault)
{
    const QString endpoint = QStringLiteral("AreaList.ashx");
    // Each set replaces the previous fault for the same endpoint, so the requests below meet one
    // kind each, in order.
    sim->faults().set(endpoint, fault(FaultKind::Http500));
    EXPECT_EQ(areaList().status, 500);

    sim->faults().set(endpoint, fault(FaultKind::NotJson));
    const SimClient::Answer html = areaList();
    EXPECT_EQ(html.status, 200);
    // NotJson still answers with status 200, so a client can only notice it by failing to parse
    // the body.
    EXPECT_TRUE(QJsonDocument::fromJson(html.body).isNull());

    sim->faults().set(endpoint, fault(FaultKind::Failure, 0, QStringLiteral("维护中")));
    const SimClient::Answer failed = areaList();
    EXPECT_EQ(failed.success(), 0);
    EXPECT_EQ(failed.json().value("message").toString(), QStringLiteral("维护中"));

    sim->faults().set(endpoint, fault(FaultKind::WrongTypes));
    const QJsonObject scrambled = areaList().json();
    EXPECT_EQ(scrambled.value("success").toString(), QStringLiteral("1"));  // a number became text
    const QJsonObject list = scrambled.value("result").toObject();
    EXPECT_TRUE(list.value("country").isObject());    // a list became an object
    EXPECT_TRUE(list.value("valid_md5").isDouble());  // a text became a number

    sim->faults().set(endpoint, fault(FaultKind::Truncated));
    const SimClient::Answer cut = areaList();
    // A truncated answer may arrive cut short or not at all. Either way it must not parse as a
    // JSON object.
    EXPECT_FALSE(cut.delivered && QJsonDocument::fromJson(cut.body).isObject());

    sim->faults().clear(endpoint);
    EXPECT_EQ(areaList().success(), 1);

    // The log keeps each request's fault name in lower case, in request order. The request made
    // after clear has an empty name.
    QStringList applied;
    for (const LogEntry& e : sim->log().entriesFor(endpoint))
        applied << e.fault;
    EXPECT_EQ(applied, QStringList({"http500", "notjson", "failure", "wrongtypes", "truncated", ""}));
}

TEST_F(FaultsTest, DelayAndNoAnswerTimeOutAndStopReleasesThem)
{
    // Kind None with a 60000 ms delay is a slow answer. The 300 ms client timeout gives up first
    // and the log calls it cancelled, while NoAnswer is logged as held.
    sim->faults().set(QStringLiteral("AreaList.ashx"), fault(FaultKind::None, 60000));
    EXPECT_FALSE(areaList(300).delivered);
    sim->faults().set(QStringLiteral("AreaList.ashx"), fault(FaultKind::NoAnswer));
    EXPECT_FALSE(areaList(300).delivered);
    QStringList verdicts;
    for (const LogEntry& e : sim->log().entriesFor(QStringLiteral("AreaList.ashx")))
        verdicts << e.verdict;
    EXPECT_EQ(verdicts, QStringList({"cancelled", "held"}));

    // A client still waiting when the simulator stops is let go; the stop does not wait for
    // the held request's minute.
    auto waiting = std::async(std::launch::async, [this] { return areaList(60000); });
    ASSERT_TRUE(sim->log().waitFor(QStringLiteral("AreaList.ashx"), 3, 3000));
    sim->stop();
    // Ten seconds is far below the client's 60000 ms timeout, so readiness here means stop
    // released the client. Its answer must not be a success.
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(waiting.get().success(), 1);
}

TEST_F(FaultsTest, CountsWildcardsFlagsAndTheControlEndpoint)
{
    Fault once = fault(FaultKind::Http500);
    // remaining = 1 makes the fault fire once; the next request is answered normally.
    once.remaining = 1;
    sim->faults().set(QStringLiteral("AreaList.ashx"), once);
    EXPECT_EQ(areaList().status, 500);
    EXPECT_EQ(areaList().success(), 1);

    // parse takes the same ENDPOINT=KIND[:MS] text as --fault, and * applies to every endpoint. An
    // unknown kind or a non-numeric delay is refused.
    ASSERT_TRUE(sim->faults().parse(QStringLiteral("*=failure")));
    EXPECT_EQ(areaList().success(), 0);
    EXPECT_FALSE(sim->faults().parse(QStringLiteral("*=sometimes")));
    EXPECT_FALSE(sim->faults().parse(QStringLiteral("latestio.json=timeout:soon")));

    const QString control = sim->baseUrl(SimServer::Control);
    // fault/clear removes every fault. count=1 gives a one-shot fault, as remaining does, and an
    // unknown kind is answered with success 0.
    EXPECT_EQ(SimClient::get(control + "fault/clear").success(), 1);
    EXPECT_EQ(areaList().success(), 1);
    EXPECT_EQ(SimClient::get(control + "fault?endpoint=AreaList.ashx&kind=notjson&count=1").success(), 1);
    EXPECT_TRUE(QJsonDocument::fromJson(areaList().body).isNull());
    EXPECT_EQ(areaList().success(), 1);
    EXPECT_EQ(SimClient::get(control + "fault?endpoint=AreaList.ashx&kind=bogus").success(), 0);

    // The last log entry is the AreaList.ashx call even though control requests came after it.
    const QJsonArray log = SimClient::get(control + "log").json().value("result").toArray();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last()["endpoint"].toString(), QStringLiteral("AreaList.ashx"));  // control calls stay out of the log
    // The clock is set as HH:MM and reported as HH:MM:SS. advance=90 adds 90 seconds, taking
    // 07:30:00 to 07:31:30.
    const QJsonObject clock = SimClient::get(control + "clock?set=07:30").json().value("result").toObject();
    EXPECT_EQ(clock.value("time").toString(), QStringLiteral("07:30:00"));
    EXPECT_EQ(SimClient::get(control + "clock?advance=90").json().value("result").toObject().value("time").toString(),
              QStringLiteral("07:31:30"));
}

// "kind=none" without a delay takes an endpoint's own fault away, so that a fault set for every
// endpoint afterwards reaches it too; with a delay it is a fault of its own (a slow answer).
TEST_F(FaultsTest, NoneWithoutADelayClearsTheEndpointsOwnFault)
{
    const QString control = sim->baseUrl(SimServer::Control);
    ASSERT_EQ(SimClient::get(control + "fault?endpoint=AreaList.ashx&kind=http500").success(), 1);
    ASSERT_EQ(areaList().status, 500);
    const SimClient::Answer cleared = SimClient::get(control + "fault?endpoint=AreaList.ashx&kind=none");
    EXPECT_EQ(cleared.success(), 1);
    // The answer reports cleared as true, and no setting stays active afterwards.
    EXPECT_TRUE(cleared.json().value("result").toObject().value("cleared").toBool());
    EXPECT_TRUE(sim->faults().activeSettings().isEmpty());
    EXPECT_EQ(areaList().success(), 1);

    ASSERT_EQ(SimClient::get(control + "fault?endpoint=*&kind=failure").success(), 1);
    EXPECT_EQ(areaList().success(), 0);

    // With a delay, none is kept as a fault of its own and listed after the wildcard. The
    // endpoint's own setting takes precedence over *=failure, so the request succeeds.
    ASSERT_EQ(SimClient::get(control + "fault?endpoint=AreaList.ashx&kind=none&delay=300").success(), 1);
    EXPECT_EQ(sim->faults().activeSettings(), QStringList({"*=failure", "AreaList.ashx=none:300"}));
    EXPECT_EQ(areaList().success(), 1);
}

// The control endpoint's root lists its paths, and each path it lists is served.
TEST_F(FaultsTest, TheControlRootListsEveryPathItServes)
{
    const QString control = sim->baseUrl(SimServer::Control);
    const SimClient::Answer root = SimClient::get(control);
    ASSERT_EQ(root.success(), 1);
    QStringList listed;
    // Every listed entry carries a path and a non-empty answers text. The order of the list is
    // compared as well as its content.
    for (const QJsonValue& e : root.json().value("result").toObject().value("endpoints").toArray()) {
        listed << e["path"].toString();
        EXPECT_FALSE(e["answers"].toString().isEmpty()) << listed.last().toStdString();
    }
    EXPECT_EQ(listed,
              QStringList({"/", "/fault", "/fault/clear", "/log", "/log/clear", "/clock", "/version", "/status"}));
    for (const QString& path : listed)
        EXPECT_EQ(SimClient::get(control + path.mid(1)).status, 200) << path.toStdString();
    EXPECT_EQ(SimClient::get(control + "nothing-here").status, 404);
}

// What a person types after --fault: refused settings never reach the plan, and the reason
// names the fix.
TEST(FaultSettings, ParsesOrRefusesWithAReason)
{
    // Each setting is parsed into a fresh plan. set is the normalized setting expected afterwards
    // (for example, NONE becomes none), and reason is a fragment of the refusal.
    struct Case {
        const char* setting;
        const char* set;     // the active setting afterwards; empty when refused
        const char* reason;  // part of the refusal
    };
    // Endpoint names must match in case, and a wrong case is refused with a suggestion. Kind names
    // are accepted in any case.
    const Case cases[] = {
        {"StartFirst.ashx=failure", "StartFirst.ashx=failure", ""},
        {"latestio.json=NONE:2000", "latestio.json=none:2000", ""},
        {"*=timeout", "*=timeout", ""},
        {"search/switch.json=truncated", "search/switch.json=truncated", ""},
        {"startfirst.ashx=failure", "", "did you mean \"StartFirst.ashx\""},
        {"LATESTIO.JSON=http500", "", "did you mean \"latestio.json\""},
        {"StartFirst=failure", "", "endpoints: StartFirst.ashx, StartRecord.ashx"},
        {"/tolvo/AreaList.ashx=failure", "", "unknown endpoint"},
        {"AreaList.ashx=sometimes", "", "kinds: none, timeout, http500"},
        {"AreaList.ashx=timeout:soon", "", "delay"},
        {"AreaList.ashx=timeout:-5", "", "delay"},
        {"AreaList.ashx=timeout:5:6", "", "ENDPOINT=KIND[:MS]"},
        {"AreaList.ashx", "", "ENDPOINT=KIND[:MS]"},
        {"=failure", "", "ENDPOINT=KIND[:MS]"},
    };
    for (const Case& c : cases) {
        FaultPlan plan;
        QString why;
        const bool accepted = plan.parse(QString::fromUtf8(c.setting), &why);
        const QString expected = QString::fromUtf8(c.set);
        // A setting is accepted exactly when a normalized form is expected, and why stays empty
        // exactly when it is accepted. An empty reason matches any why through contains.
        EXPECT_EQ(accepted, !expected.isEmpty()) << c.setting;
        EXPECT_EQ(plan.activeSettings(), expected.isEmpty() ? QStringList() : QStringList{expected}) << c.setting;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << c.setting << ": " << why.toStdString();
        EXPECT_EQ(why.isEmpty(), accepted) << c.setting;
    }
}

// The names --fault accepts are exactly the names the servers route under, so an accepted
// fault always has a route to fire on.
TEST_F(FaultsTest, AcceptedEndpointsAreTheRoutedOnes)
{
    // Both lists are sorted before comparing, so only their membership counts.
    QStringList routed = sim->faults().routedEndpoints();
    QStringList known = FaultPlan::endpointNames();
    routed.sort();
    known.sort();
    EXPECT_EQ(routed, known);

    const QString control = sim->baseUrl(SimServer::Control);
    // A wrong-case endpoint sent through the control server is refused with the correct spelling
    // in the message, and it leaves no setting behind.
    const SimClient::Answer refused = SimClient::get(control + "fault?endpoint=areaList.ashx&kind=failure");
    EXPECT_EQ(refused.success(), 0);
    EXPECT_TRUE(refused.json().value("message").toString().contains("AreaList.ashx"));
    EXPECT_TRUE(sim->faults().activeSettings().isEmpty());
    EXPECT_EQ(areaList().success(), 1);
}

TEST(CitySimLifecycle, StartsAndStopsRepeatedlyAndRefusesATakenPort)
{
    // Built from test secrets and the shared city without starting it, so the test drives start
    // and stop itself.
    SimOptions o;
    o.secrets = SimClient::testSecrets();
    CitySim sim(o, SimClient::sharedCity());
    // Each of ten cycles must bind a Config port, answer a signed request, and after stop report
    // port 0.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(sim.start());
        EXPECT_GT(sim.port(SimServer::Config), 0);
        EXPECT_EQ(SimClient::get(sim.baseUrl(SimServer::Config)
                                 + "AreaList.ashx?platform=ios&sign=" + SimClient::md5("ios" + kSalt))
                      .success(),
                  1);
        sim.stop();
        EXPECT_EQ(sim.port(SimServer::Config), 0);
    }

    ASSERT_TRUE(sim.start());
    SimOptions clash = o;
    // The second simulator asks for the City port the running one already holds. Its start must
    // fail, leave it stopped, and name that port in the error.
    clash.cityPort = sim.port(SimServer::City);
    CitySim second(clash, SimClient::sharedCity());
    QString error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_FALSE(second.isRunning());
    EXPECT_TRUE(error.contains(QString::number(clash.cityPort)));
}

TEST(CitySimConfig, AppConfigurationCarriesPortsAndSecrets)
{
    auto sim = SimClient::startedSim();
    ASSERT_TRUE(sim);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    // The ini file is read back through Config, which must see the loopback host, each server's
    // port and the salt.
    ASSERT_TRUE(sim->writeAppConfig(path));
    const Config read = Config::fromFile(path);
    EXPECT_EQ(read.value(Config::kConfigHost), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(read.port(Config::kConfigPort, 0), sim->port(SimServer::Config));
    EXPECT_EQ(read.port(Config::kStaticPort, 0), sim->port(SimServer::Static));
    EXPECT_EQ(read.port(Config::kPoiPort, 0), sim->port(SimServer::Poi));
    EXPECT_EQ(read.port(Config::kReportPort, 0), sim->port(SimServer::Report));
    EXPECT_EQ(read.value(Config::kSignSalt), kSalt);

    // Secrets rebuilt from the file must match the running ones, including the enciphered city
    // credential derived from them.
    const SimSecrets back = SimSecrets::fromConfig(read);
    EXPECT_EQ(back.desKey, sim->secrets().desKey);
    EXPECT_EQ(back.staticCredential, sim->secrets().staticCredential);
    EXPECT_EQ(back.encipheredCityCredential(), sim->secrets().encipheredCityCredential());

    // generate draws fresh secrets of fixed lengths: 13, 20, 32 and 12 characters. Two separate
    // draws must give different salts.
    const SimSecrets drawn = SimSecrets::generate();
    EXPECT_EQ(drawn.signSalt.size(), 13);
    EXPECT_EQ(drawn.staticCredential.size(), 20);
    EXPECT_EQ(drawn.desKey.size(), 32);
    EXPECT_EQ(drawn.desIv.size(), 12);
    EXPECT_FALSE(drawn.encipheredCityCredential().isEmpty());
    EXPECT_NE(drawn.signSalt, SimSecrets::generate().signSalt);
}

}  // namespace

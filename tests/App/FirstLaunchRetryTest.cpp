#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>

#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "LaunchFixture.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Net/qt/QtHttpClient.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/testing/UIDriver.h"

// The splash of a launch without a current city waits for the edition's city and asks again
// when a request came to nothing: never over a request still under way, never with a second
// first-run handshake once a user id is stored, and for the city's record as for the list.

namespace {

class FirstLaunchRetryTest : public LaunchFixture {
protected:
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        LaunchFixture::TearDown();
        HttpClient::setShared(nullptr);
    }

    // Requests time out after `ms` instead of the usual 10 s.
    void useTimeoutOf(std::chrono::milliseconds ms)
    {
        client = std::make_unique<QtHttpClient>(ms);
        HttpClient::setShared(client.get());
    }

    void failOnce(const char* endpoint, citysim::FaultKind kind, int delayMs = 0)
    {
        sim->faults().set(QString::fromLatin1(endpoint), {kind, delayMs, QString(), 1});
    }

    bool cityIsCurrent() const
    {
        const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
        return city && city->code == sim->city().code;
    }

    std::unique_ptr<QtHttpClient> client;
};

TEST_F(FirstLaunchRetryTest, LateFirstReplyIsAwaitedNotSentAgain)
{
    // Later than the first pause before a new try (2 s), well within the time-out.
    failOnce("StartFirst.ashx", citysim::FaultKind::None, 3000);
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(reachesHome(10000));
    EXPECT_EQ(requests("StartFirst.ashx").size(), 1);
    EXPECT_EQ(requests("SingleArea.ashx").size(), 1);
    EXPECT_EQ(app.splashViewController()->handshakeRetries(), 0);
}

TEST_F(FirstLaunchRetryTest, AfterAUserIdOnlyTheCityListIsAskedAgain)
{
    // The first reply gives a user id (a text of digits) but no readable city list.
    failOnce("StartFirst.ashx", citysim::FaultKind::WrongTypes);
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(reachesHome(10000));
    const int userId = UserDefaults::standard().integerForKey(QStringLiteral("UserId"));
    EXPECT_GT(userId, 0);
    EXPECT_EQ(requests("StartFirst.ashx").size(), 1);
    EXPECT_FALSE(requests("AreaList.ashx").isEmpty());
    EXPECT_TRUE(cityIsCurrent());

    // Nor does anything else send it again.
    app.firstTimeLaunch();
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(requests("StartFirst.ashx").size(), 1);
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("UserId")), userId);
}

// The city's record is asked for again after each way it can fail; the home screen comes once
// it is stored.
class CityRequestRetryTest : public FirstLaunchRetryTest, public ::testing::WithParamInterface<citysim::FaultKind> {};

TEST_P(CityRequestRetryTest, AskedAgainUntilStored)
{
    useTimeoutOf(std::chrono::milliseconds(800));
    failOnce("SingleArea.ashx", GetParam());
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requests("SingleArea.ashx").size() == 1; }));
    TestSupport::waitUntil([] { return false; }, 500);
    EXPECT_EQ(topScreen(), app.splashViewController());
    ASSERT_TRUE(reachesHome(10000));
    EXPECT_EQ(requests("SingleArea.ashx").size(), 2);
    EXPECT_EQ(requests("StartFirst.ashx").size(), 1);
    EXPECT_TRUE(cityIsCurrent());
}

INSTANTIATE_TEST_SUITE_P(Faults, CityRequestRetryTest,
                         ::testing::Values(citysim::FaultKind::Failure, citysim::FaultKind::NotJson,
                                           citysim::FaultKind::Http500, citysim::FaultKind::NoAnswer),
                         [](const auto& info) { return citysim::FaultPlan::kindName(info.param).toStdString(); });
;

TEST_F(FirstLaunchRetryTest, LaunchWithoutACityAsksForTheListAgainWithoutAToast)
{
    UserDefaults::standard().setBool(QStringLiteral("isNotfirstTime"), true);
    useTimeoutOf(std::chrono::milliseconds(800));
    failOnce("AreaList.ashx", citysim::FaultKind::NoAnswer);
    kavriAppDelegate& app = launch();
    EXPECT_EQ(app.splashViewController()->type(), 1);
    bool toasted = false;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            toasted = toasted || Toast::current() != nullptr;
            return reachesHome(0);
        },
        10000));
    EXPECT_FALSE(toasted);
    EXPECT_EQ(requests("AreaList.ashx").size(), 2);
    EXPECT_TRUE(requests("StartFirst.ashx").isEmpty());
    EXPECT_TRUE(cityIsCurrent());
}

// A city whose lines and stations could not be downloaded is not left empty until the next
// launch: the download is tried again while the app runs, after every kind of reply that left
// it without lines, each time after the growing pause. Nothing of the failed answer is stored
// meanwhile, not even a whole document that came with a server error.
struct DownloadFault {
    const char* name;
    citysim::Fault fault;  // applies to the first `fault.remaining` downloads
};

void PrintTo(const DownloadFault& f, std::ostream* out)
{
    *out << f.name;
}

class StaticDownloadRetryTest : public FirstLaunchRetryTest, public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(StaticDownloadRetryTest, TriedAgainWhileTheAppRuns)
{
    sim->faults().set(QStringLiteral("StaticBusData.json"), GetParam().fault);
    const QString md5 = sim->city().staticDocumentMd5();
    auto storedMd5 = [] {
        const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
        return city ? city->static_data_md5 : QString();
    };
    // Watched from the launch on: when each download came, and whether anything was stored
    // before the last one.
    bool storedBeforeTheRetry = false;
    QElapsedTimer clock;
    QList<qint64> downloadedAtMs;
    const auto watch = [&] {
        storedBeforeTheRetry = storedBeforeTheRetry || FMDBCityStaticBusData().isHaveData() || storedMd5() == md5;
        while (downloadedAtMs.size() < requests("StaticBusData.json").size())
            downloadedAtMs.append(clock.elapsed());
    };
    clock.start();
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            watch();
            return reachesHome(0);
        },
        10000));
    const int downloads = GetParam().fault.remaining + 1;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            watch();
            return downloadedAtMs.size() == downloads;
        },
        20000));
    EXPECT_FALSE(storedBeforeTheRetry);
    // Each failure is followed by the growing pause, whatever way it failed: 2 s, then 4 s.
    const qint64 pausesMs[] = {2000, 4000};
    for (int retry = 1; retry < downloads; ++retry) {
        const qint64 waited = downloadedAtMs[retry] - downloadedAtMs[retry - 1];
        EXPECT_GE(waited, pausesMs[retry - 1] * 9 / 10) << "retry " << retry;
        EXPECT_LT(waited, pausesMs[retry - 1] * 2) << "retry " << retry;
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return app.isNewDB() && storedMd5() == md5; }, 10000));
    EXPECT_EQ(requests("StaticBusData.json").size(), downloads);
    FMDBCityStaticBusData data;
    Statement lines = data.dbFile().prepare(QStringLiteral("select count(*) from t_line"));
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.intValue(0), sim->city().lines.size());
}

citysim::Fault onceWith(citysim::FaultKind kind, int status = 200, const QByteArray& body = {})
{
    citysim::Fault fault;
    fault.kind = kind;
    fault.remaining = 1;
    fault.status = status;
    fault.body = body;
    return fault;
}

citysim::Fault times(int n, citysim::Fault fault)
{
    fault.remaining = n;
    return fault;
}

// Another city's document with its line list replaced, answered with success.
QByteArray documentWithLines(const QJsonArray& lines, bool keepStations)
{
    QJsonObject document = QJsonDocument::fromJson(citysim::generateCity(3, 6, 30).staticDocument()).object();
    QJsonObject result = document.value(QStringLiteral("result")).toObject();
    result.insert(QStringLiteral("line"), lines);
    if (!keepStations)
        result.insert(QStringLiteral("station"), QJsonArray());
    document.insert(QStringLiteral("result"), result);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StaticDownloadRetryTest,
    ::testing::Values(
        DownloadFault{"Truncated", onceWith(citysim::FaultKind::Truncated)},
        DownloadFault{"Http500", onceWith(citysim::FaultKind::Http500)},
        // Another city's document, whole and well-formed, under a server error.
        DownloadFault{"Http500WithADocument",
                      onceWith(citysim::FaultKind::Body, 500, citysim::generateCity(3, 6, 30).staticDocument())},
        // Replies of 200 that import nothing; the first one twice in a row.
        DownloadFault{"NotJsonTwice", times(2, onceWith(citysim::FaultKind::NotJson))},
        DownloadFault{"WrongTypes", onceWith(citysim::FaultKind::WrongTypes)},
        DownloadFault{"SuccessZero", onceWith(citysim::FaultKind::Failure)},
        DownloadFault{"StationsWithoutLines", onceWith(citysim::FaultKind::Body, 200, documentWithLines({}, true))},
        DownloadFault{"BothListsEmptyTwice",
                      times(2, onceWith(citysim::FaultKind::Body, 200, documentWithLines({}, false)))}),
    [](const auto& info) { return std::string(info.param.name); });

// Alerts on screen telling the rider that the network cannot be reached.
int networkAlertsShown()
{
    int n = 0;
    for (const AlertView* alert : AlertView::visibleAlertViews())
        n += alert->message() == SplashViewController::networkUnreachableText();
    return n;
}

TEST_F(FirstLaunchRetryTest, WithoutNetworkTheRiderIsToldOnceWhileTheSplashKeepsAsking)
{
    sim->stop();
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(TestSupport::waitUntil([] { return networkAlertsShown() > 0; }, 5000));
    // Asked again after 2 s and after 4 s more.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return app.splashViewController()->handshakeRetries() >= 2; }, 12000));
    EXPECT_EQ(networkAlertsShown(), 1);
    EXPECT_EQ(topScreen(), app.splashViewController());
}

// Once the network answers, the loading the alert spoke of goes on: the alert goes by itself
// and leaves the home screen to the rider's fingers. The first answer after the outage may be
// whole or of the wrong shape: either way the network is back and the splash asks again.
class NetworkAlertTest : public FirstLaunchRetryTest, public ::testing::WithParamInterface<citysim::FaultKind> {};

TEST_P(NetworkAlertTest, TheNetworkAlertGoesOnceTheServerAnswers)
{
    sim->stop();
    kavriAppDelegate& app = launch();
    UIDriver ui(app.window());
    ASSERT_TRUE(ui.pumpUntil([] { return networkAlertsShown() == 1; }, 5000));
    failOnce("StartFirst.ashx", GetParam());
    ASSERT_TRUE(sim->start());
    Config::setShared(sim->appConfig());

    ASSERT_TRUE(reachesHome(15000));
    EXPECT_EQ(networkAlertsShown(), 0);
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
    EXPECT_TRUE(ui.tap(topScreen()->view()));
}

INSTANTIATE_TEST_SUITE_P(FirstAnswers, NetworkAlertTest,
                         ::testing::Values(citysim::FaultKind::None, citysim::FaultKind::NotJson,
                                           citysim::FaultKind::Http500, citysim::FaultKind::WrongTypes,
                                           citysim::FaultKind::Failure, citysim::FaultKind::Truncated),
                         [](const auto& info) { return citysim::FaultPlan::kindName(info.param).toStdString(); });

}  // namespace

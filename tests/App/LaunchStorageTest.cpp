#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/FeedbackRecordDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "LaunchFixture.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/Db/Database.h"

// What the launch handshake stores from its replies: what a malformed "success" reply must
// leave alone, what a failed download must leave alone, and how often it makes the disk wait.

namespace {

// Everything a later-launch reply may change, read back from the files and settings.
struct StoredState {
    QStringList currentCity;
    QStringList cities;
    QStringList categories;
    int startRecordId = 0;
    int userId = 0;
    QString listVersion;
    int lines = 0;
    QStringList hubPoints;
    QStringList notices;
    QStringList feedback;

    bool operator==(const StoredState&) const = default;
};

void PrintTo(const StoredState& s, std::ostream* out)
{
    *out << s.currentCity.join(QLatin1Char('|')).toStdString() << " / " << s.cities.size() << " cities / "
         << s.categories.size() << " categories / startRecordId " << s.startRecordId << " / user " << s.userId
         << " / valid_md5 " << s.listVersion.toStdString() << " / " << s.lines << " lines / hub points "
         << s.hubPoints.join(QLatin1Char('|')).toStdString() << " / notices "
         << s.notices.join(QLatin1Char(',')).toStdString() << " / feedback "
         << s.feedback.join(QLatin1Char(',')).toStdString();
}

int storedLines()
{
    FMDBCityStaticBusData data;
    Statement st = data.dbFile().prepare(QStringLiteral("SELECT count(*) FROM t_line"));
    return st.next() ? st.intValue(0) : -1;
}

StoredState storedState()
{
    StoredState s;
    if (const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord()) {
        s.currentCity = QStringList{city->code,
                                    city->name,
                                    city->static_data_md5,
                                    city->api.url,
                                    city->api.auth,
                                    city->pos.join(QLatin1Char(',')),
                                    city->wap,
                                    city->realCityName,
                                    QString::number(city->status),
                                    QString::number(city->api.access_level)};
        for (const BaseArea& category : PoiCategoryDBManager(city->code).getAllRecord())
            s.categories.append(category.code + QLatin1Char('=') + category.name);
    }
    for (const City& city : CityDBManager(QStringLiteral("cities")).getAllRecord())
        s.cities.append(city.code + QLatin1Char('=') + city.name);
    const UserDefaults& defaults = UserDefaults::standard();
    s.startRecordId = defaults.integerForKey(QStringLiteral("startRecordId"));
    s.userId = defaults.integerForKey(QStringLiteral("UserId"));
    s.listVersion = defaults.stringForKey(QStringLiteral("valid_md5"));
    s.lines = storedLines();
    if (const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        s.hubPoints = hubPointNames(*app);
    for (const TLNotice& notice : TLNoticeDBManager().getAllRecord())
        s.notices.append(QString::number(notice._id));
    for (const Feedback& thread : FeedbackDBManager().getAllRecord()) {
        s.feedback.append(QString::number(thread.fbid));
        for (const UnloadFeedback& reply : FeedbackRecordDBManager().getAllRecordWith(thread.fbid))
            s.feedback.append(QStringLiteral("%1.%2").arg(thread.fbid).arg(reply._id));
    }
    return s;
}

NetworkRequest replyWithBody(const QByteArray& body)
{
    NetworkRequest request;
    request.statusCode = 200;
    request.responseData = body;
    request.responseString = QString::fromUtf8(body);
    return request;
}

class LaunchStorageTest : public LaunchFixture {
protected:
    // A first launch run to its end: user, city list, city record, lines and stations stored.
    kavriAppDelegate& launchedWithCompleteCity()
    {
        kavriAppDelegate& app = launch();
        EXPECT_TRUE(reachesHome());
        const QString md5 = sim->city().staticDocumentMd5();
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
            return app.isNewDB() && city && city->static_data_md5 == md5;
        }));
        app.waitForStartScreenJobs();
        return app;
    }
};

// Later-launch replies that pass as a success but carry nothing of the right type where it
// matters. Each must leave every stored value as it was and start no download.
TEST_F(LaunchStorageTest, MalformedLaterRepliesChangeNothingStored)
{
    kavriAppDelegate& app = launchedWithCompleteCity();
    // Two categories and a known start record, so that emptying or zeroing them shows.
    const QString code = sim->city().code;
    ASSERT_FALSE(PoiCategoryDBManager(code).getAllRecord().isEmpty());
    UserDefaults::standard().setInteger(QStringLiteral("startRecordId"), 41);
    Feedback thread;
    thread.fbid = 77;
    ASSERT_TRUE(FeedbackDBManager().saveFeedback(thread));
    const StoredState before = storedState();
    ASSERT_FALSE(before.hubPoints.isEmpty());
    ASSERT_GT(before.lines, 0);
    ASSERT_FALSE(before.cities.isEmpty());
    sim->log().clear();

    const QString same = QStringLiteral("\"code\":\"%1\"").arg(code);
    const QString listOf = QStringLiteral(
        R"({"valid_md5":"CHANGED","country":[{"code":"CN","name":"中国","province":[{"code":"ZJ","name":"浙江",)"
        R"("city":[{"code":"%1","name":"嵘洲"},%2]}]}]})");
    const QStringList bodies{
        QStringLiteral(R"({"success":1})"),
        QStringLiteral(R"({"success":1,"result":"oops"})"),
        QStringLiteral(R"({"success":1,"result":[]})"),
        QStringLiteral(R"({"success":"1","result":null})"),
        QStringLiteral(R"({"success":1,"result":{"id":"later","poi_category":{},"area_list":[]}})"),
        QStringLiteral(R"({"success":1,"result":{"id":{},"poi_category":[1,2],"area_list":{"country":{}}}})"),
        QStringLiteral(R"({"success":1,"result":{"poi_category":[{"code":5,"name":"餐饮"}]}})"),
        // The city record: a checksum that is no text, texts given as numbers, an API that is
        // no object, a centre that is no pair.
        QStringLiteral(R"({"success":1,"result":{"area_detail":{%1,"static_data_md5":123}}})").arg(same),
        QStringLiteral(R"({"success":1,"result":{"area_detail":{%1,"static_data_md5":{}}}})").arg(same),
        QStringLiteral(R"({"success":1,"result":{"area_detail":{%1,"static_data_md5":null,"name":0,)"
                       R"("api":{"url":0,"auth":[],"access_level":"x"},"pos":[1],"wap":false,"status":true}}})")
            .arg(same),
        QStringLiteral(R"({"success":1,"result":{"area_detail":{%1,"api":"http://x","pos":{},"discernible":[1,2]}}})")
            .arg(same),
        QStringLiteral(R"({"success":1,"result":{"area_detail":{"code":0,"static_data_md5":"NEW","name":"x"}}})"),
        // A city list with one city whose code is no text: it is not the whole list.
        QStringLiteral(R"({"success":1,"result":{"area_list":%1}})").arg(listOf.arg(code, R"({"code":7,"name":"x"})")),
        QStringLiteral(R"({"success":1,"result":{"area_list":%1}})").arg(listOf.arg(code, R"({"name":"x"})")),
        QStringLiteral(R"({"success":1,"result":{"area_list":%1}})").arg(listOf.arg(code, R"("x")")),
        // Notices and threads without a good id.
        QStringLiteral(R"({"success":1,"result":{"notice":[0,0,0],"feedback":[0,"x"]}})"),
        QStringLiteral(R"({"success":1,"result":{"notice":[{"id":true},{"id":1.5},{"id":-1},{"id":0},)"
                       R"({"id":2147483648},{"id":"3a"},{"content":"x"}]}})"),
        QStringLiteral(R"({"success":1,"result":{"feedback":[{"fbid":true},{"fbid":1.5},{"fbid":-1},)"
                       R"({"fbid":2147483648},{"content":"x"}]}})"),
        QStringLiteral(R"({"success":1,"result":{"feedback":[{"fbid":77,"unloadlist":[0,{"id":true},{"id":-1},)"
                       R"({"id":1.5},{"content":"x"}]}]}})"),
    };
    const QList<CustomPoi> hubPoints = app.systemPois();
    for (const QString& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        app.setSystemPois(hubPoints);
        app.finishOtherTimeLauchDoInBackground(replyWithBody(body.toUtf8()));
        app.waitForStartScreenJobs();
        // Hub points go with every successful reply (see the test below); nothing else may.
        StoredState after = storedState();
        EXPECT_TRUE(after.hubPoints.isEmpty());
        after.hubPoints = before.hubPoints;
        EXPECT_EQ(after, before);
        EXPECT_TRUE(app.isNewDB());
    }
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(requests("StaticBusData.json").isEmpty());

    // A present value still changes what is stored: an empty category list empties the table.
    app.finishOtherTimeLauchDoInBackground(replyWithBody(R"({"success":1,"result":{"poi_category":[],"id":42}})"));
    EXPECT_TRUE(PoiCategoryDBManager(code).getAllRecord().isEmpty());
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("startRecordId")), 42);
}

// The hub points belong to the reply's city: every successful later reply replaces them with
// its named ones, with none when it has none; a reply that is no success leaves them.
TEST_F(LaunchStorageTest, EverySuccessfulLaterReplyReplacesTheHubPoints)
{
    kavriAppDelegate& app = launchedWithCompleteCity();
    const QList<CustomPoi> launched = app.systemPois();
    QStringList kept;
    for (const CustomPoi& poi : launched)
        kept.append(poi.name());
    ASSERT_FALSE(kept.isEmpty());
    struct Case {
        const char* body;
        QStringList hubPoints;
    };
    const Case cases[] = {
        {R"({"success":1,"result":{"flag_poi":[{"name":"新站","type":"train"},{"name":[]},3,{"name":"机场"}]}})",
         {QStringLiteral("新站"), QStringLiteral("机场")}},
        {R"({"success":1,"result":{"flag_poi":[]}})", {}},
        {R"({"success":1,"result":{"id":43}})", {}},
        {R"({"success":1})", {}},
        {R"({"success":1,"result":{"flag_poi":{"name":"x"}}})", {}},
        {R"({"success":1,"result":{"flag_poi":[0,"x",null]}})", {}},
        {R"({"success":1,"result":{"flag_poi":[{"name":[]},{"name":""},{"type":"train"}]}})", {}},
        // No success: nothing changes.
        {R"({"success":0,"result":{"flag_poi":[{"name":"新站"}]}})", kept},
        {R"({"result":{"flag_poi":[]}})", kept},
        {"<html>busy</html>", kept},
        {R"({"success":1,"result":{"flag_poi":[]})", kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        app.setSystemPois(launched);
        app.finishOtherTimeLauchDoInBackground(replyWithBody(c.body));
        app.waitForStartScreenJobs();
        EXPECT_EQ(storedState().hubPoints, c.hubPoints);
    }
}

// The simulator's own later reply with its types scrambled (numbers as texts, texts as
// numbers, lists as objects), through the real request.
TEST_F(LaunchStorageTest, LaterReplyOfWrongTypesChangesNothingStored)
{
    launchedWithCompleteCity();
    quit();
    const StoredState before = storedState();
    sim->log().clear();
    sim->faults().set(QStringLiteral("StartRecord.ashx"), {citysim::FaultKind::WrongTypes, 0, QString(), -1});

    kavriAppDelegate& app = launch();
    ASSERT_TRUE(reachesHome());
    // Sent, answered and handled: the request is in the log and no longer pending.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return requests("StartRecord.ashx").size() == 1 && !app.isLaunchRequestPending(); }));
    EXPECT_EQ(requests("StartRecord.ashx").first().fault, QStringLiteral("wrongtypes"));
    app.waitForStartScreenJobs();
    // The start record's id came as a text of digits, which reads as that number.
    StoredState after = storedState();
    EXPECT_GT(after.startRecordId, before.startRecordId);
    after.startRecordId = before.startRecordId;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(requests("StaticBusData.json").isEmpty());
    EXPECT_TRUE(app.isNewDB());
}

// A first launch whose city reply has the wrong types stores no city "0"; the splash asks
// again and the next, sound reply gives the city.
TEST_F(LaunchStorageTest, FirstLaunchCityReplyOfWrongTypesStoresNoCity)
{
    sim->faults().set(QStringLiteral("SingleArea.ashx"), {citysim::FaultKind::WrongTypes, 0, QString(), 1});
    kavriAppDelegate& app = launch();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requests("SingleArea.ashx").size() == 1; }));
    TestSupport::waitUntil([] { return false; }, 300);
    EXPECT_FALSE(CurrenCityDBManager().getRecord().has_value());
    EXPECT_FALSE(CurrenCityDBManager().getRecordWithCityCode(QStringLiteral("0")).has_value());
    EXPECT_EQ(topScreen(), app.splashViewController());

    ASSERT_TRUE(reachesHome(10000));
    EXPECT_EQ(requests("SingleArea.ashx").size(), 2);
    EXPECT_EQ(CurrenCityDBManager().getAllRecord().size(), 1);
    EXPECT_EQ(CurrenCityDBManager().getRecord()->code, sim->city().code);
    EXPECT_EQ(app.currentCityCode(), sim->city().code);
    EXPECT_EQ(app.currenSelectedCityName(), sim->city().name);
}

// A changed checksum whose download then fails leaves the old lines and stations until a new
// import succeeds; only the stored checksum is empty, so the next launch downloads again.
class FailedDownloadKeepsLinesTest : public LaunchStorageTest,
                                     public ::testing::WithParamInterface<citysim::FaultKind> {};

TEST_P(FailedDownloadKeepsLinesTest, OldLinesStay)
{
    launchedWithCompleteCity();
    quit();
    const int lines = storedLines();
    ASSERT_GT(lines, 0);
    CurrenCityDBManager().updateCurrentCityWithCity(*CurrenCityDBManager().getRecord(), QStringLiteral("OLDER"));
    sim->log().clear();
    sim->faults().set(QStringLiteral("StaticBusData.json"), {GetParam(), 0, QString(), -1});

    kavriAppDelegate& app = launch();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requests("StaticBusData.json").size() == 1; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.isLaunchRequestPending() && !app.isImporting(); }));
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(storedLines(), lines);
    EXPECT_TRUE(FMDBCityStaticBusData().isHaveData());
    EXPECT_EQ(CurrenCityDBManager().getRecord()->static_data_md5, QString());
    EXPECT_FALSE(app.isNewDB());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedDownloadKeepsLinesTest,
                         ::testing::Values(citysim::FaultKind::Http500, citysim::FaultKind::NotJson,
                                           citysim::FaultKind::Failure, citysim::FaultKind::Truncated),
                         [](const auto& info) { return citysim::FaultPlan::kindName(info.param).toStdString(); });
;

// Every list of a later reply is written in one transaction: the number of commits (each one a
// sync of the file) does not grow with the number of rows.
TEST_F(LaunchStorageTest, LaterReplyCommitsOncePerListNotPerRow)
{
    kavriAppDelegate& app = launchedWithCompleteCity();
    const QString code = sim->city().code;
    const auto replyWith = [&](int rows) {
        QJsonArray cities;
        QJsonArray categories;
        QJsonArray notices;
        QJsonArray threads;
        for (int i = 0; i < rows; ++i) {
            const QString n = QString::number(i);
            cities.append(QJsonObject{{QStringLiteral("code"), i == 0 ? code : QStringLiteral("C") + n},
                                      {QStringLiteral("name"), i == 0 ? sim->city().name : QStringLiteral("城") + n}});
            categories.append(QJsonObject{{QStringLiteral("code"), QStringLiteral("P") + n},
                                          {QStringLiteral("name"), QStringLiteral("类") + n}});
            notices.append(QJsonObject{{QStringLiteral("id"), 9000 + rows * 10 + i},
                                       {QStringLiteral("title"), QStringLiteral("通知") + n}});
            threads.append(
                QJsonObject{{QStringLiteral("fbid"), 8000 + rows * 10 + i},
                            {QStringLiteral("title"), QStringLiteral("反馈") + n},
                            {QStringLiteral("unloadlist"),
                             QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("content"), n}},
                                        QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("content"), n}}}}});
        }
        const QJsonObject province{{QStringLiteral("code"), QStringLiteral("ZJ")}, {QStringLiteral("city"), cities}};
        const QJsonObject country{{QStringLiteral("code"), QStringLiteral("CN")},
                                  {QStringLiteral("province"), QJsonArray{province}}};
        const QJsonObject result{
            {QStringLiteral("id"), rows},
            {QStringLiteral("area_list"), QJsonObject{{QStringLiteral("country"), QJsonArray{country}}}},
            {QStringLiteral("poi_category"), categories},
            {QStringLiteral("notice"), notices},
            {QStringLiteral("feedback"), threads},
        };
        return QJsonDocument(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("result"), result}})
            .toJson(QJsonDocument::Compact);
    };
    const auto commitsFor = [&](int rows) {
        const quint64 before = Database::commitsOnThisThread();
        app.finishOtherTimeLauchDoInBackground(replyWithBody(replyWith(rows)));
        return Database::commitsOnThisThread() - before;
    };

    commitsFor(1);  // the tables a fresh install has not made yet are made here
    const quint64 few = commitsFor(2);
    const quint64 many = commitsFor(40);
    EXPECT_EQ(many, few);
    EXPECT_LE(many, 5u);  // the city list, categories, notices, feedback threads
    EXPECT_EQ(CityDBManager(QStringLiteral("cities")).getAllRecord().size(), 40);
    EXPECT_EQ(PoiCategoryDBManager(code).getAllRecord().size(), 40);
}

}  // namespace

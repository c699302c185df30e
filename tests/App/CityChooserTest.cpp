#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "Classes/App/CityChooseViewController.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CityLocalDBName.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "LaunchFixture.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Db/Database.h"
#include "Platform/UI/Toast.h"

namespace {

class CityChooserTest : public LaunchFixture {
protected:
    // A launched app whose city is complete, and the chooser its splash made.
    CityChooseViewController* chooserOfCompleteCity()
    {
        launch();
        if (!reachesHome())
            return nullptr;
        const QString md5 = sim->city().staticDocumentMd5();
        // The launch's work in the background is over before a test touches the city's files.
        TestSupport::waitUntil(
            [&] {
                const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
                return city && city->static_data_md5 == md5;
            },
            15000);
        delegate->waitForStartScreenJobs();
        return delegate->splashViewController()->cityChooser();
    }
};

TEST_F(CityChooserTest, ChoosingTheCurrentCityAgainRefreshesWithoutDownloading)
{
    CityChooseViewController* chooser = chooserOfCompleteCity();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isFirstRun());
    sim->log().clear();
    const QString code = sim->city().code;
    DataSourceDBManager::initWithCityCode(code).deleteAllRecord();
    PoiCategoryDBManager(code).deleteAllRecord();

    int chosen = 0;
    chooser->selectedCityCallback = [&] { ++chosen; };
    chooser->getSingleCityWithCityCode(code);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen == 1; }));
    delegate->waitForStartScreenJobs();

    EXPECT_EQ(requests("SingleArea.ashx").size(), 1);
    EXPECT_TRUE(requests("StaticBusData.json").isEmpty());
    EXPECT_EQ(CurrenCityDBManager().getRecord()->static_data_md5, sim->city().staticDocumentMd5());
    // A city keeps one data-source entry (stored on a worker when the reply beat the making of
    // the city's file).
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return DataSourceDBManager::initWithCityCode(code).getAllRecord().size() == 1
            && PoiCategoryDBManager(code).getAllRecord().size() == sim->city().placeCategories.size();
    }));
    EXPECT_EQ(DataSourceDBManager::initWithCityCode(code).getAllRecord().size(), 1);
    // The first-run chooser is never shown, so it does not go away after a choice.
    EXPECT_EQ(delegate->navigationVctrl()->presentedViewController(), nullptr);
}

TEST_F(CityChooserTest, EveryCityReplyTheChooserTakesReplacesTheHubPoints)
{
    CityChooseViewController* chooser = chooserOfCompleteCity();
    ASSERT_NE(chooser, nullptr);
    const auto hubPoints = [this] { return hubPointNames(*delegate); };
    const QList<CustomPoi> launched = delegate->systemPois();
    const QStringList kept = hubPoints();
    ASSERT_FALSE(kept.isEmpty());
    const QString code = sim->city().code;
    const QString city = QStringLiteral(R"("area_detail":{"code":"%1"})").arg(code);
    struct Case {
        QString body;
        QStringList hubPoints;
    };
    const Case cases[] = {
        // A city: its named hub points, or none when it has none.
        {QStringLiteral(R"({"success":1,"result":{%1,"flag_poi":[{"name":"新站","type":"train"},3,{"name":""}]}})")
             .arg(city),
         {QStringLiteral("新站")}},
        {QStringLiteral(R"({"success":1,"result":{%1}})").arg(city), {}},
        {QStringLiteral(R"({"success":1,"result":{%1,"flag_poi":[]}})").arg(city), {}},
        {QStringLiteral(R"({"success":1,"result":{%1,"flag_poi":{"name":"假站"}}})").arg(city), {}},
        {QStringLiteral(R"({"success":1,"result":{%1,"flag_poi":[0,"假站"]}})").arg(city), {}},
        {QStringLiteral(R"({"success":1,"result":{%1,"flag_poi":[{"name":[]},{"name":""}]}})").arg(city), {}},
        // No city to choose: the chooser takes nothing of it.
        {QStringLiteral(R"({"success":1,"result":{"flag_poi":[{"name":"假站","type":"train"}]}})"), kept},
        {QStringLiteral(R"({"success":1,"result":{"area_detail":{"code":7},"flag_poi":[]}})"), kept},
        // No success.
        {QStringLiteral(R"({"success":0,"result":{%1,"flag_poi":[]}})").arg(city), kept},
        {QStringLiteral(R"({"success":1,"result":{%1,"flag_poi":[]})").arg(city), kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        delegate->setSystemPois(launched);
        citysim::Fault fault;
        fault.kind = citysim::FaultKind::Body;
        fault.body = c.body.toUtf8();
        sim->faults().set(QStringLiteral("SingleArea.ashx"), fault);
        const qsizetype asked = requests("SingleArea.ashx").size();
        chooser->getSingleCityWithCityCode(code);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return requests("SingleArea.ashx").size() > asked && !chooser->isRequestPending(); }));
        EXPECT_EQ(hubPoints(), c.hubPoints);
    }
    delegate->waitForStartScreenJobs();
}

TEST_F(CityChooserTest, ACityAskedForHasItsOwnTablesMadeWhileTheRequestIsOut)
{
    CityChooseViewController* chooser = chooserOfCompleteCity();
    ASSERT_NE(chooser, nullptr);
    const QString code = sim->city().code;
    const QString path = AppPaths::documentFile(CityLocalDBName::fileName(code));
    auto tables = [&path] {
        Database db;
        QStringList names;
        if (!db.open(path))
            return names;
        Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (st.isValid() && st.next())
            names << st.text(0);
        return names;
    };
    // The city's file as a city asked for the first time finds it: without its tables. (They
    // are dropped rather than the file removed: other threads keep connections to it.)
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE data_source")));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE poi_category")));
    }
    ASSERT_TRUE(tables().isEmpty());

    // Slow enough that a loaded machine's worker still makes the file first.
    citysim::Fault slowReply;
    slowReply.delayMs = 8000;
    sim->faults().set(QStringLiteral("SingleArea.ashx"), slowReply);
    int chosen = 0;
    chooser->selectedCityCallback = [&] { ++chosen; };
    chooser->getSingleCityWithCityCode(code);
    // Both of the city's tables are there before the reply comes.
    const QStringList expected{QString::fromLatin1(DataSourceDBManager::kTableName),
                               QString::fromLatin1(PoiCategoryDBManager::kTableName)};
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tables() == expected; }, 7500));
    EXPECT_EQ(chosen, 0);

    // The reply is stored into it as before.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen == 1; }, 15000));
    EXPECT_EQ(DataSourceDBManager::initWithCityCode(code).getAllRecord().size(), 1);
    EXPECT_EQ(PoiCategoryDBManager(code).getAllRecord().size(), sim->city().placeCategories.size());

    // A reply that comes before the file is made (every worker busy here) does not wait for it:
    // the city is chosen at once, and its lists are stored once the file is there.
    sim->faults().clearAll();
    DataSourceDBManager::initWithCityCode(code).deleteAllRecord();
    PoiCategoryDBManager(code).deleteAllRecord();
    QThreadPool& pool = *QThreadPool::globalInstance();
    std::atomic<bool> release{false};
    std::atomic<int> busy{0};
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&] {
            ++busy;
            while (!release.load())
                QThread::msleep(1);
        });
    const auto freeWorkers = qScopeGuard([&] {
        release = true;
        pool.waitForDone();
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return busy.load() == pool.maxThreadCount(); }, 15000));
    chooser->getSingleCityWithCityCode(code);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen == 2; }, 15000));
    EXPECT_TRUE(PoiCategoryDBManager(code).getAllRecord().isEmpty());
    release = true;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            return DataSourceDBManager::initWithCityCode(code).getAllRecord().size() == 1
                && PoiCategoryDBManager(code).getAllRecord().size() == sim->city().placeCategories.size();
        },
        15000));
}

TEST_F(CityChooserTest, CityListRefreshStoresTheListOrToastsItsFailure)
{
    CityChooseViewController* chooser = chooserOfCompleteCity();
    ASSERT_NE(chooser, nullptr);
    const CityDBManager cities(QStringLiteral("cities"));
    const qsizetype listed = cities.getAllRecord().size();
    ASSERT_GT(listed, 0);
    cities.deleteAllRecord();
    chooser->refreshCityChooseAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !cities.getAllRecord().isEmpty(); }));
    EXPECT_EQ(cities.getAllRecord().size(), listed);
    EXPECT_EQ(chooser->cities().size(), listed);

    // No server at all: the stored list stays. The hidden chooser of the first launch tells
    // nothing (the splash is on screen); a chooser the rider sees says it failed.
    sim->stop();
    chooser->refreshCityChooseAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !chooser->isRequestPending(); }));
    EXPECT_EQ(Toast::current(), nullptr);
    EXPECT_EQ(cities.getAllRecord().size(), listed);

    std::unique_ptr<CityChooseViewController> visible(CityChooseViewController::initWithIsFirstRun(false));
    ASSERT_TRUE(TestSupport::waitUntil([] { return Toast::current() != nullptr; }));
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("获取失败"));
    EXPECT_EQ(cities.getAllRecord().size(), listed);
}

// A city code with half a character escaped would be stored as "a?b": the list holding it is
// no list, and the stored one stays. The same list in whole characters is taken.
TEST_F(CityChooserTest, CityListWithHalfACharacterInACodeStoresNothing)
{
    CityChooseViewController* chooser = chooserOfCompleteCity();
    ASSERT_NE(chooser, nullptr);
    const CityDBManager cities(QStringLiteral("cities"));
    const auto codes = [&cities] {
        QStringList out;
        for (const City& city : cities.getAllRecord())
            out.append(city.code);
        return out;
    };
    const QStringList stored = codes();
    ASSERT_FALSE(stored.isEmpty());
    const auto answerWithCode = [&](const char* code) {
        citysim::Fault body;
        body.kind = citysim::FaultKind::Body;
        body.body = QByteArray(R"({"success":1,"result":{"country":[{"code":"CN","name":"中国","province":[)"
                               R"({"code":"ZJ","name":"浙江","city":[{"code":"rz","name":"嵘洲"},{"code":")")
            + code + R"(","name":"新城"}]}]}]}})";
        sim->faults().set(QStringLiteral("AreaList.ashx"), body);
        const qsizetype asked = requests("AreaList.ashx").size();
        chooser->refreshCityChooseAction();
        return TestSupport::waitUntil(
            [&] { return requests("AreaList.ashx").size() > asked && !chooser->isRequestPending(); });
    };
    for (const char* code : {R"(a\ud800b)", R"(\udc00)", R"(a\ud800\u0062)", R"(a\udc00\ud800)"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(answerWithCode(code));
        EXPECT_EQ(codes(), stored);
    }
    ASSERT_TRUE(answerWithCode(R"(a\u0062)"));
    EXPECT_EQ(codes(), (QStringList{"rz", "ab"}));
}

}  // namespace

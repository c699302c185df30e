#include <gtest/gtest.h>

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
        TestSupport::waitUntil([&] {
            const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
            return city && city->static_data_md5 == md5;
        });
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
    // A city keeps one data-source entry.
    EXPECT_EQ(DataSourceDBManager::initWithCityCode(code).getAllRecord().size(), 1);
    EXPECT_EQ(PoiCategoryDBManager(code).getAllRecord().size(), sim->city().placeCategories.size());
    // The first-run chooser is never shown, so it does not go away after a choice.
    EXPECT_EQ(delegate->navigationVctrl()->presentedViewController(), nullptr);
}

TEST_F(CityChooserTest, ACityAskedForHasItsOwnFileMadeWhileTheRequestIsOut)
{
    CityChooseViewController* chooser = chooserOfCompleteCity();
    ASSERT_NE(chooser, nullptr);
    const QString code = sim->city().code;
    const QString path = AppPaths::documentFile(CityLocalDBName::fileName(code));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    ASSERT_FALSE(QFile::exists(path));

    citysim::Fault slowReply;
    slowReply.delayMs = 3000;
    sim->faults().set(QStringLiteral("SingleArea.ashx"), slowReply);
    int chosen = 0;
    chooser->selectedCityCallback = [&] { ++chosen; };
    chooser->getSingleCityWithCityCode(code);
    // Both of the city's tables are there before the reply comes.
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
    const QStringList expected{QString::fromLatin1(DataSourceDBManager::kTableName),
                               QString::fromLatin1(PoiCategoryDBManager::kTableName)};
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tables() == expected; }, 2500));
    EXPECT_EQ(chosen, 0);

    // The reply is stored into it as before.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen == 1; }));
    EXPECT_EQ(DataSourceDBManager::initWithCityCode(code).getAllRecord().size(), 1);
    EXPECT_EQ(PoiCategoryDBManager(code).getAllRecord().size(), sim->city().placeCategories.size());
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

}  // namespace

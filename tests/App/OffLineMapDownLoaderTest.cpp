/*
 * Drives OffLineMapDownLoader against FakeOfflineMapManager. It checks which stored maps count as
 * present, and how a start picks a local map or a catalogue entry. It also checks how progress,
 * errors and refusals show in toasts, the status bar and the delegate. The fixture installs a
 * factory so that constructing the loader creates the fake and gives the test a pointer to it,
 * then clears the factory. Tests set the fake's locals, catalogue or refused ids, call
 * startDownLoad, and push reports or progress through the fake. The last test renders a download
 * over a map view and saves a screenshot.
 */
#include <gtest/gtest.h>

#include "Classes/App/OffLineMapDownLoader.h"
#include "Platform/Map/testing/FakeOfflineMapManager.h"
#include "Platform/UI/StatusBarProgress.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Services/MapScreensSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds one map entry as the fake reports it for stored maps.
OfflineUpdateElement local(int id, const QString& name, int status)
{
    OfflineUpdateElement e;
    e.cityID = id;
    e.cityName = name;
    e.status = status;
    return e;
}

class OffLineMapDownLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        // The loader takes its manager from this factory while it is constructed, which is how
        // fake gets filled in.
        OfflineMapManager::setFactory([this] {
            auto f = std::make_unique<FakeOfflineMapManager>();
            fake = f.get();
            return std::unique_ptr<OfflineMapManager>(std::move(f));
        });
        loader = std::make_unique<OffLineMapDownLoader>();
        // Cleared at once so no later construction picks up this fixture's fake.
        OfflineMapManager::setFactory(nullptr);
        // SetUp and TearDown both put the shared status-bar progress at 1, so a value left by one
        // test does not reach the next.
        StatusBarProgress::setProgress(1);
    }
    void TearDown() override { StatusBarProgress::setProgress(1); }
    // Pumps the UI for up to 1000 ms until a view showing the text appears.
    bool toastShows(const QString& text) { return ui->pumpUntil([&] { return ui->findByText(text) != nullptr; }, 1000); }

    Window window;
    std::unique_ptr<UIDriver> ui;
    FakeOfflineMapManager* fake = nullptr;
    std::unique_ptr<OffLineMapDownLoader> loader;
};

TEST_F(OffLineMapDownLoaderTest, PresentMeansTheFirstMatchingMapIsCompleteOrUpdatable)
{
    struct Case {
        QList<OfflineUpdateElement> locals;
        bool present;
    };
    // The name "嵘洲" matches the stored "嵘洲市". Only finished or updatable maps count, and only the
    // first map whose name matches decides: a waiting "嵘洲市" hides a finished "嵘洲市郊" after it.
    const Case cases[] = {
        {{}, false},
        {{local(1001, "嵘洲市", OfflineStatusFinished)}, true},
        {{local(1001, "嵘洲市", OfflineStatusUpdatable)}, true},
        {{local(1001, "嵘洲市", OfflineStatusSuspended)}, false},
        {{local(1002, "岚溪县", OfflineStatusFinished)}, false},
        // Only the first map of the name counts.
        {{local(1001, "嵘洲市", OfflineStatusWaiting), local(1003, "嵘洲市郊", OfflineStatusFinished)}, false},
    };
    for (const Case& c : cases) {
        fake->locals = c.locals;
        EXPECT_EQ(loader->isDownloadedMapOfCity("嵘洲"), c.present) << c.locals.size();
    }
    EXPECT_FALSE(loader->isDownloadedMapOfCity(""));
}

TEST_F(OffLineMapDownLoaderTest, StartResumesALocalMapOrFindsTheCityInTheCatalogue)
{
    // A finished map only raises a toast and starts nothing.
    fake->locals = {local(1001, "嵘洲市", OfflineStatusFinished)};
    loader->startDownLoad("嵘洲");
    EXPECT_TRUE(toastShows("离线地图已下载完成"));
    EXPECT_TRUE(fake->started.isEmpty());

    fake->locals = {local(1001, "嵘洲市", OfflineStatusUpdatable)};
    loader->startDownLoad("嵘洲");
    EXPECT_EQ(fake->started, QList<int>{1001});
    EXPECT_TRUE(loader->downLoading());
    EXPECT_EQ(fake->delegate(), loader.get());
    EXPECT_TRUE(toastShows("正在下载离线地图"));

    // While a download runs, a second start only raises a toast and starts nothing.
    loader->startDownLoad("岚溪");
    EXPECT_TRUE(toastShows("离线地图正在下载中"));
    EXPECT_EQ(fake->started.size(), 1);

    // Freed by an error, then: not local, found in the catalogue; or not found at all.
    fake->errors[1001] = OfflineMapError::Network;
    // An error report ends the download, drops the delegate and hides the status bar.
    fake->sendReport(OfflineReportError, 1001);
    ASSERT_TRUE(ui->pumpUntil([&] { return !loader->downLoading(); }));
    EXPECT_EQ(fake->delegate(), nullptr);
    EXPECT_FALSE(StatusBarProgress::isVisible());
    // With no local map of the name, the start goes by the catalogue entry's id.
    fake->catalogue = {{1002, "岚溪县", 1000, "v1"}};
    loader->startDownLoad("岚溪");
    EXPECT_EQ(fake->started.last(), 1002);
    fake->sendReport(OfflineReportError, 1002);
    ASSERT_TRUE(ui->pumpUntil([&] { return !loader->downLoading(); }));
    loader->startDownLoad("无此城");
    EXPECT_TRUE(toastShows("未找到该城市离线地图"));
    EXPECT_FALSE(loader->downLoading());
}

TEST_F(OffLineMapDownLoaderTest, AStartTheKitRefusesLeavesNothingRunningAndTheCatalogueIsAskedForAgain)
{
    // A map begun earlier, and a catalogue that did not come at launch: the kit refuses.
    fake->locals = {local(1001, "嵘洲市", OfflineStatusSuspended)};
    // The fake refuses to start 1001, so the loader is left with no download, no delegate and no
    // visible progress.
    fake->refused = {1001};
    loader->startDownLoad("嵘洲");
    EXPECT_TRUE(toastShows("未找到该城市离线地图"));
    EXPECT_FALSE(loader->downLoading());
    EXPECT_EQ(fake->delegate(), nullptr);
    // The refused start asked the fake for its catalogue once; the next start asks again.
    EXPECT_EQ(fake->catalogueAsks, 1);
    EXPECT_FALSE(StatusBarProgress::isVisible());

    // The next start is not told that a download runs; it asks again and, taken, runs.
    fake->refused.clear();
    loader->startDownLoad("嵘洲");
    EXPECT_EQ(fake->catalogueAsks, 2);
    EXPECT_EQ(fake->started, QList<int>{1001});
    EXPECT_TRUE(loader->downLoading());
    EXPECT_EQ(fake->delegate(), loader.get());
    EXPECT_TRUE(toastShows("正在下载离线地图"));
}

TEST_F(OffLineMapDownLoaderTest, ProgressMovesTheStatusBarAndCompletionFreesTheLoader)
{
    fake->locals = {local(1001, "嵘洲市", OfflineStatusSuspended)};
    loader->startDownLoad("嵘洲");
    // Each progress ratio in percent shows in the status bar as ratio / 100, for example 37 as
    // 0.37.
    for (int ratio : {0, 37, 99}) {
        fake->progress(1001, ratio);
        ASSERT_TRUE(ui->pumpUntil([&] { return qAbs(StatusBarProgress::progress() - ratio / 100.0) < 1e-9; }));
        EXPECT_TRUE(StatusBarProgress::isVisible());
    }
    fake->sendReport(OfflineReportNewVersion, 1001);  // read, nothing else
    // Reaching 100 ends the download as an error does, with a completion toast.
    fake->progress(1001, 100);
    ASSERT_TRUE(ui->pumpUntil([&] { return !loader->downLoading(); }));
    EXPECT_FALSE(StatusBarProgress::isVisible());
    EXPECT_EQ(fake->delegate(), nullptr);
    EXPECT_TRUE(toastShows("离线地图已下载完成"));
}

TEST(GalleryOfflineDownload, Picture)
{
    TestSupport::ScopedAppHome home;
    SimulatorTiles tiles;
    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    window.setBackgroundColor(Color::whiteColor());
    // The download runs over the map the rider is looking at.
    tiles.cover(tiles.centre(), 14, QSizeF(320, 548));
    auto* map = new MapView(QRectF(0, 20, 320, 548));
    map->setZoomLevel(14);
    map->setCenterCoordinate(tiles.centre());
    window.addSubview(map);
    FakeOfflineMapManager* fake = nullptr;
    // Captures the local pointer by reference, as the fixture does with its member, since this
    // test has no fixture.
    OfflineMapManager::setFactory([&fake] {
        auto f = std::make_unique<FakeOfflineMapManager>();
        fake = f.get();
        return std::unique_ptr<OfflineMapManager>(std::move(f));
    });
    OffLineMapDownLoader loader;
    OfflineMapManager::setFactory(nullptr);
    fake->catalogue = {{1001, "嵘洲市", 4123456, "v1"}};
    fake->locals = {local(1001, "嵘洲市", OfflineStatusDownloading)};
    loader.startDownLoad("嵘洲");
    fake->progress(1001, 42);
    ui.pumpUntil([] { return StatusBarProgress::isVisible(); });
    SimulatorTiles::waitForTiles(map);
    ui.pump(300);
    ui.saveScreenshot("offline_download");
    // Reset by hand because this test has no TearDown to do it.
    StatusBarProgress::setProgress(1);
}

}  // namespace

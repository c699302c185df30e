/*
 * Tests for tile storage and loading. They cover a disk cache that keeps the most recently used
 * tiles within a byte limit and reloads them after a restart, and an MBTiles package that is read
 * by xyz tile ids and rejects files that are not packages. They also cover a loader that looks in
 * packages first, then the disk cache, then the network. The loader keeps four network requests in
 * flight, cancels tiles that leave the wanted set, and decodes no tile twice. The loader tests
 * share one temporary directory, a fake HTTP client that records requests and answers them on
 * demand, and tile sources whose disk cache lives under that directory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Platform/Map/DiskTileCache.h"
#include "Platform/Map/MBTilesPackage.h"
#include "Platform/Map/TileLoader.h"
#include "Platform/Map/TileSources.h"
#include "Platform/Map/testing/SampleTiles.h"
#include "Platform/Net/testing/FakeHttpClient.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DiskTileCacheTest, KeepsTheRecentlyUsedWithinItsSizeAndAfterARestart)
{
    QTemporaryDir dir;
    const QByteArray tile(1000, 'x');
    {
        // A limit of 2500 bytes fits two 1000-byte tiles, so the third write must evict one.
        DiskTileCache cache(dir.path(), 2500);
        cache.write({5, 1, 1}, tile);
        cache.write({5, 1, 2}, tile);
        // This read makes {5, 1, 1} newer than {5, 1, 2}, so the next write evicts {5, 1, 2}
        // instead.
        EXPECT_EQ(cache.read({5, 1, 1}), tile);  // now the most recent
        cache.write({5, 1, 3}, tile);
        EXPECT_TRUE(cache.contains({5, 1, 1}));
        EXPECT_FALSE(cache.contains({5, 1, 2}));
        EXPECT_TRUE(cache.contains({5, 1, 3}));
        EXPECT_EQ(cache.sizeBytes(), 2000);
    }
    QFile junk(dir.path() + "/../x.png");
    // A new cache on the same directory must find the two surviving tiles from the files alone.
    DiskTileCache again(dir.path(), 2500);
    EXPECT_EQ(again.count(), 2);
    EXPECT_EQ(again.read({5, 1, 3}), tile);
    EXPECT_TRUE(again.read({5, 1, 2}).isEmpty());
}

TEST(MBTilesPackageTest, ReadsTilesByXyzFromTmsRowsAndRefusesWhatIsNotAPackage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("city.mbtiles");
    // Writes a package covering a small box at zooms 12 and 13, and requires at least one tile
    // written.
    ASSERT_GT(SampleTiles::writePackage(path, {30.25, 120.13}, {30.28, 120.17}, 12, 13), 0);
    MBTilesPackage package;
    ASSERT_TRUE(package.open(path));
    EXPECT_EQ(package.minZoom(), 12);
    EXPECT_EQ(package.maxZoom(), 13);
    const TileId t = Mercator::tileFor({30.27, 120.15}, 13);
    // The lookup uses xyz numbering, yet must return the bytes stored for that tile under its TMS
    // row.
    EXPECT_EQ(package.tileData(t), SampleTiles::png(t));
    // Zoom 14 is above the package's max zoom, so nothing is found.
    EXPECT_TRUE(package.tileData({14, t.x * 2, t.y * 2}).isEmpty());
    EXPECT_EQ(package.metadata("format"), "png");

    QFile text(dir.filePath("text.mbtiles"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database at all, just some text to fill a page of bytes.");
    text.close();
    for (const QString& bad : {dir.filePath("text.mbtiles"), dir.filePath("missing.mbtiles")})
        EXPECT_FALSE(MBTilesPackage::check(bad)) << bad.toStdString();
    // Checking a missing path must not create the file.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mbtiles")));
}

class TileLoaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeHttpClient http;
    // Requests are made through the fake client passed to each loader, so nothing listens at this
    // address.
    std::shared_ptr<TileSources> sources = std::make_shared<TileSources>(
        QUrl("http://127.0.0.1:1/map/"), std::make_shared<DiskTileCache>(dir.filePath("cache")));
    // Builds the tiles x0 to x1 inclusive along one row at one zoom.
    QList<TileId> row(int z, int y, int x0, int x1)
    {
        QList<TileId> out;
        for (int x = x0; x <= x1; ++x)
            out.append({z, x, y});
        return out;
    }
};

TEST_F(TileLoaderTest, PackageFirstThenDiskThenNetworkFourAtATime)
{
    const QString path = dir.filePath("p.mbtiles");
    // The box is tiny, so at zoom 10 it should hold the tile containing that point.
    ASSERT_GT(SampleTiles::writePackage(path, {30.26, 120.14}, {30.2601, 120.1401}, 10, 10), 0);
    auto package = std::make_shared<MBTilesPackage>();
    ASSERT_TRUE(package->open(path));
    sources->addPackage(1, package);
    const TileId inPackage = Mercator::tileFor({30.26, 120.14}, 10);
    const TileId onDisk{10, inPackage.x + 1, inPackage.y};
    sources->cache()->write(onDisk, SampleTiles::png(onDisk));

    TileLoader loader(sources, &http);
    // Of the eight tiles, one comes from the package and one from disk, which leaves six for the
    // network, and only four of those may be in flight at once.
    QList<TileId> wanted = row(10, inPackage.y, inPackage.x, inPackage.x + 7);
    loader.setWantedTiles(wanted);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return http.pendingCount() == 4 && loader.image(inPackage) && loader.image(onDisk); }));
    EXPECT_NE(loader.image(onDisk), nullptr);
    EXPECT_EQ(loader.counters().packageHits, 1);
    EXPECT_EQ(loader.counters().diskHits, 1);
    EXPECT_EQ(loader.inFlightCount(), 4);
    for (const auto& sent : http.sent())
        EXPECT_TRUE(sent.request.url.path().startsWith("/map/tiles/10/")) << sent.request.url.toString().toStdString();

    // Answers free slots for the rest; a tile scrolled out of view is cancelled.
    const auto first = http.sent().first();
    const QStringList parts = first.request.url.path().split('/');  // /map/tiles/z/x/y.png
    // Splitting "/map/tiles/z/x/y.png" gives "", "map", "tiles", z, x, "y.png", so index 4 is x.
    const TileId answered{10, parts[4].toInt(), inPackage.y};
    http.respond(first.id, SampleTiles::png(answered));
    // Answering one request frees a slot, so a fifth request goes out.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loader.image(answered) != nullptr && http.sent().size() == 5; }));
    // Keeping only tiles that are already loaded cancels all four requests still in flight.
    loader.setWantedTiles({inPackage, onDisk, answered});
    EXPECT_EQ(loader.inFlightCount(), 0);
    EXPECT_EQ(loader.counters().networkCancelled, 4);
    // A tile from the network is written to the disk cache, and the write may land after the image
    // does.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sources->cache()->contains(answered); }));
}

TEST_F(TileLoaderTest, APanAcrossOneTileDecodesNothingTwiceAndFetchesNothingOnDisk)
{
    // All five tiles of the pan are on disk, so no network request should ever be needed.
    for (int x = 100; x <= 104; ++x)
        sources->cache()->write({12, x, 50}, SampleTiles::png({12, x, 50}));
    TileLoader loader(sources, &http);
    loader.setWantedTiles(row(12, 50, 100, 103));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loader.isIdle(); }));
    // The pan: the view moves one tile east through three intermediate steps.
    loader.setWantedTiles(row(12, 50, 100, 104));
    loader.setWantedTiles(row(12, 50, 101, 104));
    loader.setWantedTiles(row(12, 50, 101, 104));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loader.isIdle(); }));
    EXPECT_EQ(loader.counters().decodes, 5);
    EXPECT_EQ(loader.counters().diskHits, 5);
    EXPECT_EQ(loader.counters().networkRequests, 0);
    EXPECT_TRUE(http.sent().isEmpty());
}

TEST_F(TileLoaderTest, ABrokenOrMissingTileFailsQuietly)
{
    TileLoader loader(sources, &http);
    loader.setWantedTiles({{8, 1, 1}, {8, 1, 2}, {8, 1, 3}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return http.pendingCount() == 3; }));
    // Three kinds of failure: a body that is not a PNG, a 404 with an empty body, and a failed
    // transfer.
    http.respond(http.sent()[0].id, "<html>not a png</html>");
    http.respond(http.sent()[1].id, "", 404);
    http.fail(http.sent()[2].id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loader.counters().failures == 3; }));
    for (const TileId& t : {TileId{8, 1, 1}, TileId{8, 1, 2}, TileId{8, 1, 3}}) {
        EXPECT_TRUE(loader.hasFailed(t));
        EXPECT_EQ(loader.image(t), nullptr);
    }
    // No failed tile may reach the disk cache.
    EXPECT_EQ(sources->cache()->count(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/TestSupport.h"

#include "Platform/Net/testing/FakeHttpClient.h"
#include "Platform/UI/HttpImageLoader.h"
#include "Platform/UI/ImageDiskCache.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/testing/FakeImageLoader.h"

namespace {

QByteArray png(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Image picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return Image::fromQImage(image, 1.0);
}

// An image view asks the shared loader; the fake stands in for it.
struct ImageViewLoading : ::testing::Test {
    FakeImageLoader loader;
    Image placeholder = picture(4, 4);
    void SetUp() override { ImageLoader::setShared(&loader); }
    void TearDown() override { ImageLoader::setShared(nullptr); }
};

TEST_F(ImageViewLoading, ThePictureReachesOnlyAViewThatStillWantsItsAddress)
{
    const QUrl first(QStringLiteral("http://sim.example/a.png"));
    const QUrl second(QStringLiteral("https://sim.example/b.png"));
    ImageView view(QRectF(0, 0, 35, 35));
    view.setImage(placeholder);
    view.setImageWithURL(first);
    EXPECT_EQ(view.image(), placeholder);  // nothing yet: the view keeps what it shows
    view.setImageWithURL(second);
    loader.respond(first, picture(10, 10));
    EXPECT_EQ(view.image(), placeholder);  // the older address is no longer wanted
    const Image wanted = picture(20, 20);
    loader.respond(second, wanted);
    EXPECT_EQ(view.image(), wanted);

    // A failure leaves the picture; an empty address only forgets the one under way.
    view.setImageWithURL(first);
    loader.fail(first);
    EXPECT_EQ(view.image(), wanted);
    view.setImageWithURL(second);
    view.setImageWithURL(QUrl());
    loader.respond(second, picture(30, 30));
    EXPECT_EQ(view.image(), wanted);
    // A picture set by hand (a reused cell) is not replaced by one still on its way.
    view.setImageWithURL(first);
    view.setImage(placeholder);
    EXPECT_TRUE(view.imageURL().isEmpty());
    loader.respond(first, picture(10, 10));
    EXPECT_EQ(view.image(), placeholder);

    // A view gone before its answer hears nothing.
    auto gone = std::make_unique<ImageView>(QRectF(0, 0, 35, 35));
    gone->setImageWithURL(first);
    gone.reset();
    loader.respond(first, picture(10, 10));
    EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(ImageViewLoading, OnlyWebAddressesWithAHostAreAskedFor)
{
    ImageView view(QRectF(0, 0, 35, 35));
    for (const char* bad : {"", "file:///etc/passwd", "ftp://sim.example/a.png", "javascript:alert(1)",
                            "data:image/png;base64,AAAA", "http:///a.png", "a.png"})
        view.setImageWithURL(QUrl(QString::fromLatin1(bad)));
    EXPECT_TRUE(loader.asked().isEmpty());
    for (const char* good : {"http://sim.example/a.png", "HTTPS://sim.example:8080/b?x=1"})
        EXPECT_TRUE(ImageLoader::isLoadableURL(QUrl(QString::fromLatin1(good)))) << good;
}

// The real loader over a fake client, its caches in a temporary folder.
struct RealLoader : ::testing::Test {
    QTemporaryDir dir;
    FakeHttpClient client;
    QObject receiver;
    const QUrl url{QStringLiteral("http://sim.example/image/tile_guide@2x.png")};

    QString folder() const { return dir.filePath(QStringLiteral("ImageCache")); }
    std::unique_ptr<HttpImageLoader> makeLoader(qint64 diskBytes = HttpImageLoader::kDefaultDiskBytes)
    {
        return std::make_unique<HttpImageLoader>(&client, folder(), HttpImageLoader::kDefaultMemoryBytes, diskBytes);
    }
    // Asks and counts the answers; the last one lands in `got`.
    void ask(HttpImageLoader& loader, const QUrl& at)
    {
        loader.loadImage(at, &receiver, [this](const Image& image) {
            ++answers;
            got = image;
        });
    }
    int answers = 0;
    Image got;
};

TEST_F(RealLoader, APictureIsFetchedOnceThenServedFromMemoryAndFromDisk)
{
    auto loader = makeLoader();
    ask(*loader, url);
    ask(*loader, url);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client.pendingCount() == 1; }));
    EXPECT_EQ(client.sent().size(), 1);  // the second caller waits for the same request
    EXPECT_EQ(client.last().request.url, url);
    EXPECT_GT(client.last().request.maxBodyBytes, 0);
    client.respond(client.last().id, png(70, 70, Qt::blue));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers == 2; }));
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.size(), QSizeF(35, 35));  // "@2x": two pixels per point
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(ImageDiskCache::fileNameOf(url.toString()))));

    // In memory: answered inside the call.
    ask(*loader, url);
    EXPECT_EQ(answers, 3);

    // A new loader (the next launch) finds it on disk and asks nobody.
    auto next = makeLoader();
    ask(*next, url);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers == 4; }));
    EXPECT_FALSE(got.isNull());
    EXPECT_EQ(client.sent().size(), 1);
}

TEST_F(RealLoader, AReplyThatIsNoPictureAnswersNothingToShowAndIsKeptNowhere)
{
    const struct {
        const char* what;
        QByteArray body;
        int status;  // 0: the request fails
    } cases[] = {
        {"not found", png(8, 8, Qt::red), 404},
        {"a web page", QByteArrayLiteral("<html>not an image</html>"), 200},
        {"an empty body", QByteArray(), 200},
        {"a cut-off picture", png(64, 64, Qt::red).left(40), 200},
        {"no connection", QByteArray(), 0},
    };
    auto loader = makeLoader();
    for (const auto& c : cases) {
        answers = 0;
        got = picture(1, 1);
        const QUrl at(QStringLiteral("http://sim.example/%1.png").arg(QString::fromLatin1(c.what).replace(' ', '_')));
        ask(*loader, at);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return client.pendingCount() == 1; })) << c.what;
        if (c.status == 0)
            client.fail(client.last().id);
        else
            client.respond(client.last().id, c.body, c.status);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return answers == 1; })) << c.what;
        EXPECT_TRUE(got.isNull()) << c.what;
        EXPECT_FALSE(loader->isInMemory(at)) << c.what;
    }
    EXPECT_EQ(ImageDiskCache(folder(), 1 << 20).totalBytes(), 0);

    // A refused address asks nobody and answers nothing to show, later.
    answers = 0;
    ask(*loader, QUrl(QStringLiteral("file:///etc/hosts")));
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers == 1; }));
    EXPECT_TRUE(got.isNull());
    EXPECT_EQ(client.sent().size(), std::size(cases));
}

TEST_F(RealLoader, AGoneReceiverHearsNothingAndAGoneLoaderCancelsItsRequest)
{
    auto loader = makeLoader();
    auto gone = std::make_unique<QObject>();
    bool heard = false;
    loader->loadImage(url, gone.get(), [&](const Image&) { heard = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client.pendingCount() == 1; }));
    gone.reset();
    client.respond(client.last().id, png(70, 70, Qt::blue));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loader->isInMemory(url); }));
    EXPECT_FALSE(heard);

    const QUrl other(QStringLiteral("http://sim.example/other.png"));
    ask(*loader, other);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client.pendingCount() == 1; }));
    const HttpClient::RequestId id = client.last().id;
    loader.reset();
    EXPECT_TRUE(client.wasCancelled(id));
}

TEST(ImageDiskCacheTest, StoringPastTheLimitRemovesTheLeastRecentlyUsed)
{
    QTemporaryDir dir;
    ImageDiskCache cache(dir.path(), 2500);
    const QByteArray kilo(1000, 'x');
    cache.write(QStringLiteral("http://a/1"), kilo);
    cache.write(QStringLiteral("http://a/2"), kilo);
    // The first was used a moment ago, the second an hour ago.
    const auto age = [&](const char* url, qint64 seconds) {
        QFile file(dir.filePath(ImageDiskCache::fileNameOf(QString::fromLatin1(url))));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
    };
    age("http://a/1", 60);
    age("http://a/2", 3600);
    cache.write(QStringLiteral("http://a/3"), kilo);
    EXPECT_EQ(cache.read(QStringLiteral("http://a/1")), kilo);
    EXPECT_TRUE(cache.read(QStringLiteral("http://a/2")).isEmpty());
    EXPECT_EQ(cache.read(QStringLiteral("http://a/3")), kilo);
    EXPECT_LE(cache.totalBytes(), 2500);

    // Bytes above the whole limit are not stored at all.
    cache.write(QStringLiteral("http://a/big"), QByteArray(3000, 'y'));
    EXPECT_TRUE(cache.read(QStringLiteral("http://a/big")).isEmpty());
    EXPECT_EQ(ImageDiskCache::fileNameOf(QStringLiteral("../../etc/passwd")).size(), 44);
}

}  // namespace

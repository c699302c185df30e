#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <functional>

#include "Platform/UI/DrawnPictureCache.h"
#include "Platform/UI/Image.h"

namespace {

// A full-screen picture (decoded on a worker thread) in four bands, so that a picture shown
// from the wrong pixels, scaled wrong or turned shows.
QImage bands(const QColor& top, const QColor& bottom)
{
    QImage picture(640, 1136, QImage::Format_RGB32);
    picture.fill(top);
    QPainter painter(&picture);
    painter.fillRect(0, 568, 640, 568, bottom);
    painter.fillRect(0, 0, 320, 100, Qt::green);
    painter.fillRect(320, 1036, 320, 100, Qt::yellow);
    return picture;
}

// The picture drawn into a canvas of `canvas` device pixels (one point is 640 / canvas width).
QImage drawn(const Image& image, const QSize& canvas = QSize(320, 568))
{
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.scale(canvas.width() / 320.0, canvas.height() / 568.0);
    image.draw(painter, QRectF(0, 0, 320, 568));
    return out;
}

struct Folder {
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("bg1@2x.png"));
    QString cache = dir.filePath(QStringLiteral("Caches/background.pixels"));
};

// Draws the picture once through the cache and keeps it there, as a launch does.
void keepDrawn(const Folder& f)
{
    const Image image = Image::fromFile(f.source, f.cache);
    drawn(image);
    image.saveDrawnPixels();
    QThreadPool::globalInstance()->waitForDone();
}

void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

// Kept pixels are read instead of the file and show exactly what decoding the file shows; a
// picture drawn from them is not written again.
TEST(DrawnPictureCache, keptPixelsDrawTheSameAsTheDecodedFile)
{
    Folder f;
    ASSERT_TRUE(bands(Qt::red, Qt::blue).save(f.source));
    const QImage decoded = drawn(Image::fromFile(f.source));

    keepDrawn(f);
    const QImage kept = DrawnPictureCache::read(f.cache, f.source);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.size(), QSize(320, 568));
    EXPECT_EQ(DrawnPictureCache::read(f.cache, f.source, QSize(320, 568)), kept);

    const QDateTime written = QFileInfo(f.cache).lastModified();
    setModified(f.cache, written.addSecs(-60));
    const Image fromCache = Image::fromFile(f.source, f.cache);
    EXPECT_EQ(fromCache.size(), QSizeF(320, 568));
    EXPECT_EQ(drawn(fromCache), decoded);
    fromCache.saveDrawnPixels();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(QFileInfo(f.cache).lastModified(), written.addSecs(-60));

    // The whole picture is still there for other uses: the file is decoded for them.
    EXPECT_EQ(fromCache.toQImage(2.0).size(), QSize(640, 1136));
    EXPECT_EQ(fromCache.toQImage(2.0).pixelColor(600, 1100), QColor(Qt::yellow));
}

// Whatever is wrong with the kept pixels, the picture is decoded from its file and shown as it
// is now, and the next drawing keeps it again.
TEST(DrawnPictureCache, anythingAmissFallsBackToTheFile)
{
    struct Case {
        const char* name;
        std::function<void(const Folder&)> spoil;
        QSize canvas = QSize(320, 568);
    };
    auto rewrite = [](const QString& path, const std::function<void(QByteArray&)>& change) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        change(bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const std::vector<Case> cases = {
        {"missing", [](const Folder& f) { QFile::remove(f.cache); }},
        {"empty", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b.clear(); }); }},
        {"truncated header", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b.truncate(20); }); }},
        {"truncated pixels", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b.chop(4); }); }},
        {"longer", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b.append(4, '\0'); }); }},
        {"other version", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b[4] = 9; }); }},
        {"garbled size", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b[36] = 0x7f; }); }},
        {"garbled format", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b[28] = 1; }); }},
        {"garbled width", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b[32] = 1; }); }},
        {"garbled path", [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b[49] ^= 0x20; }); }},
        {"garbled pixels",
         [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b[b.size() - 1000] ^= 0x55; }); }},
        {"not a cache file",
         [&](const Folder& f) { rewrite(f.cache, [](QByteArray& b) { b.fill('x'); }); }},
        {"source changed",
         [](const Folder& f) {
             ASSERT_TRUE(bands(Qt::black, Qt::cyan).save(f.source));
         }},
        {"source touched",
         [](const Folder& f) { setModified(f.source, QFileInfo(f.source).lastModified().addSecs(10)); }},
        {"source is another file",
         [](const Folder& f) {
             const QString other = QDir(f.dir.path()).filePath(QStringLiteral("bg2@2x.png"));
             ASSERT_TRUE(QFile::copy(f.source, other));
             setModified(other, QFileInfo(f.source).lastModified());
             QFile::remove(f.source);
             ASSERT_TRUE(bands(Qt::black, Qt::cyan).save(f.source));
             setModified(f.source, QFileInfo(other).lastModified());
         }},
        {"drawn bigger", [](const Folder&) {}, QSize(640, 1136)},
        {"drawn smaller", [](const Folder&) {}, QSize(160, 284)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        ASSERT_TRUE(bands(Qt::red, Qt::blue).save(f.source));
        keepDrawn(f);
        ASSERT_FALSE(DrawnPictureCache::read(f.cache, f.source).isNull());
        c.spoil(f);

        if (c.canvas == QSize(320, 568))
            EXPECT_TRUE(DrawnPictureCache::read(f.cache, f.source).isNull());
        else
            EXPECT_TRUE(DrawnPictureCache::read(f.cache, f.source, c.canvas).isNull());
        const QImage expected = drawn(Image::fromFile(f.source), c.canvas);
        // Told its size before it decodes, and not told.
        for (const bool askForSize : {true, false}) {
            const Image image = Image::fromFile(f.source, f.cache);
            if (askForSize)
                image.prepareToDraw(c.canvas);
            EXPECT_EQ(drawn(image, c.canvas), expected) << askForSize;
        }
        // Drawn again, it is kept again at the size it was drawn at.
        const Image again = Image::fromFile(f.source, f.cache);
        drawn(again, c.canvas);
        again.saveDrawnPixels();
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(DrawnPictureCache::read(f.cache, f.source).size(), c.canvas);
    }
}

// Only plain 32-bit pixels of an existing file are kept.
TEST(DrawnPictureCache, keepsNothingItCouldNotReadBack)
{
    Folder f;
    ASSERT_TRUE(bands(Qt::red, Qt::blue).save(f.source));
    EXPECT_FALSE(DrawnPictureCache::write(f.cache, f.source, QImage()));
    EXPECT_FALSE(DrawnPictureCache::write(f.cache, f.source, QImage(4, 4, QImage::Format_Indexed8)));
    EXPECT_FALSE(DrawnPictureCache::write(f.cache, f.dir.filePath(QStringLiteral("none.png")),
                                          QImage(4, 4, QImage::Format_RGB32)));
    EXPECT_FALSE(QFile::exists(f.cache));
}

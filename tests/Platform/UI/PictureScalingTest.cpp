/*
 * Checks PictureScaling::scaled against Qt's smooth scaling. An exact halving of an RGB32 or
 * premultiplied ARGB32 image is the rounded mean of each 2 × 2 block, and may differ from Qt by
 * one level per channel. Any other target size or format must match Qt's result exactly. The noise
 * helper makes repeatable seeded images, and largestChannelDifference gives the worst channel
 * difference between two images of the same size.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

#include "Platform/UI/detail/PictureScaling.h"

namespace {

// Both images must have the same size, which the callers assert first. Returns the largest
// absolute difference in red, green, blue or alpha over all pixel pairs.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

QImage noise(int width, int height, QImage::Format format, quint32 seed)
{
    QImage image(width, height, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        // Writes raw 32-bit words into each scan line, so the format must store 32 bits per pixel.
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // RGB32 pixels are opaque. Otherwise alpha is random in 0–255, and each colour channel
            // is drawn from 0 up to alpha.
            const int alpha = format == QImage::Format_RGB32 ? 255 : random.bounded(256);
            // Premultiplied: no channel above its alpha.
            row[x] = qRgba(random.bounded(alpha + 1), random.bounded(alpha + 1), random.bounded(alpha + 1), alpha);
        }
    }
    return image;
}

TEST(PictureScalingTest, HalfSizeIsTheRoundedMeanOfEachBlock)
{
    // Two blocks side by side: one whose means are whole, one whose means end in a half.
    QImage source(4, 2, QImage::Format_ARGB32_Premultiplied);
    const QRgb pixels[2][4]
        = {{qRgba(0, 0, 0, 0), qRgba(40, 80, 120, 200), qRgba(1, 0, 0, 1), qRgba(2, 0, 0, 2)},
           {qRgba(40, 80, 120, 200), qRgba(0, 0, 0, 0), qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<quint32*>(source.scanLine(y))[x] = pixels[y][x];
    // The left block's two transparent pixels and two (40, 80, 120, 200) pixels average exactly to
    // (20, 40, 60, 100).
    const QImage half = PictureScaling::scaled(source, QSize(2, 1));
    ASSERT_EQ(half.size(), QSize(2, 1));
    EXPECT_EQ(half.format(), QImage::Format_ARGB32_Premultiplied);
    const auto* row = reinterpret_cast<const quint32*>(half.constScanLine(0));
    EXPECT_EQ(row[0], qRgba(20, 40, 60, 100));
    // (1 + 2 + 255 + 0) / 4 = 64.5 -> 65; (0 + 0 + 255 + 0) / 4 = 63.75 -> 64; alpha 513 / 4 -> 128.
    EXPECT_EQ(row[1], qRgba(65, 64, 64, 128));
}

TEST(PictureScalingTest, HalfSizeStaysWithinOneLevelOfQtsSmoothScale)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        // Seed 7 gives the same 64 × 46 image on every run, so any difference is repeatable.
        const QImage source = noise(64, 46, format, 7);
        const QImage half = PictureScaling::scaled(source, QSize(32, 23));
        const QImage qt = source.scaled(QSize(32, 23), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_EQ(half.size(), qt.size());
        EXPECT_EQ(half.format(), format);
        // One level is the most allowed between the block mean and Qt's smooth result.
        EXPECT_LE(largestChannelDifference(half, qt), 1) << format;
    }
}

TEST(PictureScalingTest, OtherSizesAndFormatsAreQtsSmoothScale)
{
    struct Case {
        QSize from;
        QSize to;
        QImage::Format format;
    };
    const Case cases[] = {
        {{64, 46}, {21, 15}, QImage::Format_RGB32},                  // a third
        {{64, 46}, {32, 46}, QImage::Format_RGB32},                  // half one way only
        {{65, 46}, {32, 23}, QImage::Format_RGB32},                  // an odd width
        {{64, 46}, {128, 92}, QImage::Format_ARGB32_Premultiplied},  // enlarged
        {{64, 46}, {32, 23}, QImage::Format_ARGB32},                 // not premultiplied
    };
    for (const Case& c : cases) {
        // The noise is made premultiplied and then converted, so every case starts from valid
        // colour values whatever its target format.
        const QImage source
            = noise(c.from.width(), c.from.height(), QImage::Format_ARGB32_Premultiplied, 11).convertToFormat(c.format);
        // None of these cases is an exact halving of RGB32 or premultiplied ARGB32, so each must
        // equal Qt's smooth scale exactly.
        EXPECT_EQ(PictureScaling::scaled(source, c.to),
                  source.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            << c.from.width() << "x" << c.from.height() << " -> " << c.to.width() << "x" << c.to.height();
    }
}

}  // namespace

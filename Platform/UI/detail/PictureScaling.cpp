#include "Platform/UI/detail/PictureScaling.h"

namespace PictureScaling {

namespace {

// The four channels of four pixels averaged two at a time in 16-bit lanes: a lane's sum is at
// most 4 × 255 + 2, so no lane runs into the next.
inline quint32 mean(quint32 a, quint32 b, quint32 c, quint32 d)
{
    constexpr quint32 kLanes = 0x00FF00FF;
    constexpr quint32 kHalf = 0x00020002;  // rounds to nearest
    const quint32 rb = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
    const quint32 ag = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kHalf;
    return ((rb >> 2) & kLanes) | (((ag >> 2) & kLanes) << 8);
}

QImage halved(const QImage& source)
{
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    QImage out(width, height, source.format());
    if (out.isNull())
        return out;
    for (int y = 0; y < height; ++y) {
        const auto* top = reinterpret_cast<const quint32*>(source.constScanLine(2 * y));
        const auto* bottom = reinterpret_cast<const quint32*>(source.constScanLine(2 * y + 1));
        auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = mean(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
    }
    return out;
}

}  // namespace

QImage scaled(const QImage& source, const QSize& size)
{
    const bool thirtyTwoBit
        = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32_Premultiplied;
    if (thirtyTwoBit && !size.isEmpty() && source.width() == 2 * size.width() && source.height() == 2 * size.height())
        return halved(source);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace PictureScaling

/*
 * Scales rectangles laid out on a 320 x 568 design canvas to the real screen, and centres a
 * picture shown at half its size inside an area.
 */
#include "Classes/Widget/LayoutUtil.h"

#include "Platform/UI/Screen.h"

namespace {
constexpr double kDesignWidth = 320;
constexpr double kDesignHeight = 568;
}  // namespace

// Reads the main screen's bounds at each call, so the result follows whatever size Screen reports
// at that moment.
QRectF LayoutUtil::makeRectWithX(double x, double y, double width, double height)
{
    return makeRectWithX(x, y, width, height, Screen::bounds().size());
}

QRectF LayoutUtil::makeRectWithX(double x, double y, double width, double height, const QSizeF& screen)
{
    // Example: on a 640 x 1136 screen sx = sy = 2, so (10, 20, 100, 50) becomes (20, 40, 200,
    // 100).
    const double sx = screen.width() / kDesignWidth;
    const double sy = screen.height() / kDesignHeight;
    return QRectF(x * sx, y * sy, width * sx, height * sy);
}

QRectF LayoutUtil::halfSizeCentredIn(const QSizeF& pictureSize, const QSizeF& area)
{
    const QSizeF half = pictureSize / 2;
    // If half the picture is larger than the area, the origin comes out negative and the picture
    // overhangs both sides equally.
    return QRectF((area.width() - half.width()) / 2, (area.height() - half.height()) / 2, half.width(), half.height());
}

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <functional>

#include "Classes/Bus/FavouritePages.h"
#include "Classes/Services/FeedBackViewController.h"
#include "Platform/UI/ImageView.h"
#include "tests/Services/ServiceScreenFixture.h"

namespace {

// The runs of rows of a drawing that hold ink (a pixel well apart from the colour of its top
// left corner), top to bottom, each as its first and last row.
QList<std::pair<int, int>> inkRuns(const QImage& drawn)
{
    const QColor ground = drawn.pixelColor(0, 0);
    QList<std::pair<int, int>> runs;
    for (int y = 0; y < drawn.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < drawn.width() && !ink; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            ink = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue())
                > 60;
        }
        if (!ink)
            continue;
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

using HalfSizePictures = ServiceScreenFixture;

// The picture of an empty list is drawn at half its size, and its caption still reads at 13 to
// 15 points: as the window draws it at two pixels a point, the caption (the lowest run of ink in
// the picture, below its drawing) is 11 to 14.5 points tall, as the ink of such Chinese text is.
TEST_F(HalfSizePictures, AnEmptyListsCaptionReadsAt13To15Points)
{
    const struct {
        const char* picture;
        std::function<ViewController*(NavigationController*)> screen;
    } lists[] = {
        {"bg_no_collection", [](NavigationController* nav) { return PoiCollViewController::initNavigationVC(nav); }},
        {"bg_no_feedback", [](NavigationController*) { return new FeedBackViewController(); }},
    };
    constexpr double kScale = 2;
    for (const auto& list : lists) {
        SCOPED_TRACE(list.picture);
        show(list.screen(nav));
        auto* picture = ui->find<ImageView>(
            [&](ImageView* v) { return UIDriver::imageNameOf(v) == QLatin1String(list.picture); });
        ASSERT_NE(picture, nullptr);
        const QList<std::pair<int, int>> runs = inkRuns(ui->snapshot(picture, kScale));
        ASSERT_GE(runs.size(), 2);
        const double caption = (runs.last().second - runs.last().first + 1) / kScale;
        EXPECT_GE(caption, 11);
        EXPECT_LE(caption, 14.5);
        nav->popViewControllerAnimated(false);
        ui->pump(20);
    }
}

}  // namespace

#include <QImage>
#include <algorithm>

#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/detail/KeyboardFocus.h"
#include "Platform/UI/testing/AccessibilityProbe.h"
#include "tests/Bus/BusFixture.h"

namespace {

// The focus ring on the line's screen, as the window draws it: it shows after a key, follows the
// focus and goes at a touch. Its picture is the gallery's.
class GalleryFocusRing : public BusFixture {
protected:
    // How many pixels of the ring's dark stroke a picture (two pixels a point) has in `area`.
    static int ringPixels(const QImage& picture, const QRectF& area)
    {
        int count = 0;
        const QRect pixels = QRectF(area.topLeft() * 2, area.size() * 2).toRect() & picture.rect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += std::abs(c.red() - 0x0b) < 24 && std::abs(c.green() - 0x5c) < 24
                    && std::abs(c.blue() - 0xd6) < 24;
            }
        return count;
    }
    // The ring stands 1.5 points outside what it marks, and inside the window: along the top of a
    // row, and down its left side.
    static int ringAbove(const QImage& picture, const QRectF& row)
    {
        return ringPixels(picture, QRectF(row.left() + 6, row.top() - 3, row.width() - 12, 3));
    }
    static int ringLeftOf(const QImage& picture, const QRectF& row)
    {
        return ringPixels(picture, QRectF(std::max(0.0, row.left() - 3), row.top() + 6, 6, row.height() - 12));
    }
};

TEST_F(GalleryFocusRing, LineScreenAfterTabAndDown)
{
    window->makeKeyAndVisible();
    auto* screen = StaSelectViewController::initWithLid(line(0).staticId, 24.88, 118.68, line(0).name);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
    ui->pump(100);
    KeyboardFocus* focus = KeyboardFocus::of(window.get());
    TableView* stations = screen->currentTableView()->tableView();
    TableViewCell* first = stations->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
    ASSERT_NE(first, nullptr);
    const QRectF firstFrame = UIDriver::frameInWindow(first);
    EXPECT_FALSE(focus->isRingShown());
    EXPECT_EQ(ringAbove(ui->snapshot(), firstFrame), 0);

    // Tab to the first station, Down to the next: the ring is drawn round the row the focus is on.
    const AccessibilityProbe probe(window.get());
    for (int i = 0; i < 20 && probe.focused() != probe.nodeOf(first); ++i)
        ui->pressKey(Qt::Key_Tab);
    ASSERT_EQ(probe.focused(), probe.nodeOf(first));
    EXPECT_TRUE(focus->isRingShown());
    EXPECT_EQ(focus->ringFrame(), firstFrame);
    EXPECT_GT(ringAbove(ui->snapshot(), firstFrame), 100);
    ui->pressKey(Qt::Key_Down);
    TableViewCell* second = stations->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0));
    ASSERT_NE(second, nullptr);
    const QRectF secondFrame = UIDriver::frameInWindow(second);
    EXPECT_EQ(focus->ringFrame(), secondFrame);
    const QImage shown = ui->snapshot();
    EXPECT_EQ(ringAbove(shown, firstFrame), 0);
    EXPECT_GT(ringAbove(shown, secondFrame), 100);
    EXPECT_GT(ringLeftOf(shown, secondFrame), 50);  // the row is as wide as the window
    ui->saveScreenshot(QStringLiteral("focus_ring"));

    // A touch (on the fare, which does nothing) puts it away until the next key.
    ASSERT_TRUE(ui->tap(ui->find<Label>([](Label* l) { return l->text().endsWith(QStringLiteral("元")); })));
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_FALSE(focus->isRingShown());
    EXPECT_EQ(ringAbove(ui->snapshot(), secondFrame), 0);
}

}  // namespace

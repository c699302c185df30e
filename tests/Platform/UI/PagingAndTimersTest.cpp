/*
 * Tests a paging scroll view and timers against touch tracking. PagerFixture lays four full-screen
 * pages side by side in a paging ScrollView, puts a PageControl over its bottom, and acts as the
 * scroll view's delegate itself. The end of a drag's deceleration sets the page control, and a
 * change of the page control scrolls the pager with animation; each event is logged in heard. The
 * timer tests show that while a drag is tracked, default-mode timers are held and common-mode ones
 * keep firing, and that deleting the dragged view ends tracking.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"
#include "tests/support/TestSupport.h"

#include "Platform/Core/Timer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A four-page guide as the help pager builds it: the page control follows the end of a drag's
// deceleration, and a tap on the control scrolls the pager.
struct PagerFixture : ::testing::Test, ScrollViewDelegate {
    Window window;
    ViewController* screen = new ViewController();
    ScrollView* pager = nullptr;
    PageControl* dots = nullptr;
    QStringList heard;

    void SetUp() override
    {
        window.setRootViewController(screen);
        View* root = screen->view();
        // Pages take the root view's size. The tests read it as 320 points wide, so page n starts
        // at x = 320 n.
        const double w = root->width(), h = root->height();
        pager = new ScrollView(QRectF(0, 0, w, h));
        // The content is four pages wide; with paging on, offsets settle on multiples of the
        // width, from 0 to 960.
        pager->setContentSize(QSizeF(4 * w, h));
        pager->setPagingEnabled(true);
        // With bouncing off, the content never shows past the first or the last page.
        pager->setBounces(false);
        pager->setShowsHorizontalScrollIndicator(false);
        pager->setDelegate(this);
        const Color colours[] = {Color::fromHex(QStringLiteral("#42b7ea")), Color::rgb(86, 171, 90),
                                 Color::rgb(240, 160, 60), Color::rgb(150, 110, 200)};
        for (int i = 0; i < 4; ++i) {
            auto* page = new Label(QRectF(i * w, 0, w, h));
            page->setBackgroundColor(colours[i]);
            page->setText(QStringLiteral("第%1页").arg(i + 1));
            page->setTextColor(Color::whiteColor());
            page->setFont(Font::boldSystemFontOfSize(28));
            page->setTextAlignment(TextAlignment::Center);
            pager->addSubview(page);
        }
        root->addSubview(pager);
        dots = new PageControl(QRectF(0, h - 30, w, 30));
        dots->setNumberOfPages(4);
        // The control's new page drives an animated scroll, whose end is reported as "animation"
        // below.
        dots->addAction(ControlEventValueChanged, [this](Control*) {
            heard.append(QStringLiteral("value %1").arg(dots->currentPage()));
            pager->setContentOffset(QPointF(dots->currentPage() * pager->width(), 0), true);
        });
        root->addSubview(dots);
    }

    void scrollViewDidEndDecelerating(ScrollView* s) override
    {
        // Offset divided by width and truncated: 320 / 320 gives page 1. After a paged drag the
        // offset is a multiple of the width.
        const int page = static_cast<int>(s->contentOffset().x() / s->width());
        heard.append(QStringLiteral("decelerated %1").arg(page));
        dots->setCurrentPage(page);
    }
    void scrollViewDidEndScrollingAnimation(ScrollView*) override { heard.append(QStringLiteral("animation")); }
};

}  // namespace

TEST_F(PagerFixture, endOfDecelerationComesAfterADragOnlyNeverAfterAnOffsetSetInCode)
{
    UIDriver ui(&window);
    // A 200-point swipe left snaps to the next page, 320 points on, and only the end of
    // deceleration is heard.
    ASSERT_TRUE(ui.swipe(pager, QPointF(-200, 0)));
    EXPECT_EQ(heard, QStringList{"decelerated 1"});
    EXPECT_EQ(pager->contentOffset(), QPointF(320, 0));
    EXPECT_EQ(dots->currentPage(), 1);

    heard.clear();
    // A jump without animation reports nothing, and the animated one reports only its animation
    // end, so the page control stays on page 1.
    pager->setContentOffset(QPointF(960, 0), false);
    pager->setContentOffset(QPointF(640, 0), true);
    ui.pump();
    EXPECT_EQ(heard, QStringList{"animation"});
    EXPECT_EQ(dots->currentPage(), 1);
}

TEST_F(PagerFixture, pageControlTapsStepOnePageAndSendValueChanged)
{
    UIDriver ui(&window);
    const QRectF f = UIDriver::frameInWindow(dots);
    const QPointF rightOfDots(f.center().x() + 60, f.center().y());
    const QPointF leftOfDots(f.center().x() - 60, f.center().y());
    // Each tap right of the dots' centre steps one page forward from page 0.
    for (int i = 0; i < 4; ++i)
        ui.tapAt(rightOfDots);
    // The last page is as far as a tap goes, and a tap that changes nothing sends nothing.
    EXPECT_EQ(heard, (QStringList{"value 1", "animation", "value 2", "animation", "value 3", "animation"}));
    EXPECT_EQ(pager->contentOffset(), QPointF(960, 0));
    heard.clear();
    ui.tapAt(leftOfDots);
    EXPECT_EQ(heard, (QStringList{"value 2", "animation"}));
    // A page past the last is clamped: page 9 of 4 becomes page 3.
    dots->setCurrentPage(9);
    EXPECT_EQ(dots->currentPage(), 3);
    dots->setHidesForSinglePage(true);
    // With hidesForSinglePage set, having a single page hides the control.
    dots->setNumberOfPages(1);
    EXPECT_TRUE(dots->isHidden());
}

TEST_F(PagerFixture, defaultTimersWaitWhileTheRiderDragsCommonOnesKeepFiring)
{
    UIDriver ui(&window);
    int plain = 0, common = 0, oneShot = 0;
    // Both timers repeat every 0.02 s. Only b is moved to the common mode; a stays in the default
    // one.
    Timer* a = Timer::scheduledTimerWithTimeInterval(
        0.02, screen, [&]() { ++plain; }, true);
    Timer* b = Timer::scheduledTimerWithTimeInterval(
        0.02, screen, [&]() { ++common; }, true);
    b->setRunLoopMode(RunLoopMode::Common);
    EXPECT_EQ(a->runLoopMode(), RunLoopMode::Default);

    const QPointF start = UIDriver::frameInWindow(pager).center();
    // A touch moved 60 points left starts a drag on the pager, which puts timers into tracking.
    ui.touchDown(start);
    ui.touchMove(start + QPointF(-30, 0));
    ui.touchMove(start + QPointF(-60, 0));
    ASSERT_TRUE(pager->isDragging());
    ASSERT_TRUE(Timer::isTracking());
    // Counted from here on: a loaded machine may let ticks through before the drag began.
    const int plainBefore = plain;
    const int commonBefore = common;
    // A one-shot timer scheduled during the drag is held just like a default one.
    Timer::scheduledTimerWithTimeInterval(
        0.02, screen, [&]() { ++oneShot; }, false);
    // Waiting for three common ticks shows that the loop kept running while a got none.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return common >= commonBefore + 3; }));
    EXPECT_EQ(plain, plainBefore);
    EXPECT_EQ(oneShot, 0);
    ui.touchUp(start + QPointF(-60, 0));
    // Lifting the touch ends the drag. After a pump, the held default timer fires at least once
    // and the one-shot fires exactly once.
    ui.pump();
    // Once the content rests the held ticks come.
    EXPECT_FALSE(Timer::isTracking());
    EXPECT_GE(plain, plainBefore + 1);
    EXPECT_EQ(oneShot, 1);
    const int plainAfter = plain;
    // a keeps repeating after the drag, while the one-shot does not fire again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return plain > plainAfter; }));
    EXPECT_EQ(oneShot, 1);
    // The repeating timers are stopped before the counters their lambdas capture by reference go
    // out of scope.
    a->invalidate();
    b->invalidate();
}

TEST_F(PagerFixture, aScrollViewGoneMidDragEndsTracking)
{
    UIDriver ui(&window);
    const QPointF start = UIDriver::frameInWindow(pager).center();
    ui.touchDown(start);
    ui.touchMove(start + QPointF(-40, 0));
    ASSERT_TRUE(Timer::isTracking());
    // Deleting the pager in the middle of a drag must end tracking at once; the touch lifted
    // afterwards has no scroll view to reach.
    delete pager;
    EXPECT_FALSE(Timer::isTracking());
    ui.touchUp(start + QPointF(-40, 0));
}

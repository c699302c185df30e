#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "tests/Platform/UI/PopIn.h"
#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/KeyframeAnimation.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Overlay.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// A red 100 x 100 square centred at (160, 250) on a white page.
struct Stage {
    Window window;
    View* page = new View(QRectF(0, 64, 320, 504));
    View* square = new View(QRectF(110, 136, 100, 100));
    Stage()
    {
        page->setBackgroundColor(Color::whiteColor());
        square->setBackgroundColor(Color::redColor());
        page->addSubview(square);
        window.addSubview(page);
        window.makeKeyAndVisible();
    }
    // The colour drawn at a window point, at one pixel per point.
    QRgb pixelAt(UIDriver& ui, double x, double y) const
    {
        const QImage shot = ui.snapshot(nullptr, 1.0);
        return shot.pixel(static_cast<int>(x), static_cast<int>(y));
    }
};

}  // namespace

TEST(ViewTransform, aScaleIsDrawnHitAndConvertedAboutTheCentre)
{
    Stage stage;
    UIDriver ui(&stage.window);
    // Plain: the square ends at its frame.
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 160, 250)));
    EXPECT_FALSE(isRed(stage.pixelAt(ui, 95, 250)));

    stage.square->setTransform(ViewTransform::makeScale(1.5, 1.5));
    EXPECT_EQ(stage.square->frame(), QRectF(110, 136, 100, 100));  // layout ignores it
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 95, 250)));                  // grown past its frame
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 160, 180)));
    EXPECT_FALSE(isRed(stage.pixelAt(ui, 80, 250)));
    EXPECT_EQ(stage.window.hitTest(QPointF(95, 250)), stage.square);
    EXPECT_EQ(stage.square->convertPointToView(QPointF(0, 0), nullptr), QPointF(85, 175));
    EXPECT_EQ(stage.square->convertPointFromView(QPointF(85, 175), nullptr), QPointF(0, 0));
    EXPECT_EQ(UIDriver::frameInWindow(stage.square), QRectF(85, 175, 150, 150));

    stage.square->setTransform(ViewTransform::makeScale(0.5, 0.5));
    EXPECT_FALSE(isRed(stage.pixelAt(ui, 120, 250)));
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 140, 250)));
    EXPECT_EQ(stage.window.hitTest(QPointF(120, 250)), stage.page);
    EXPECT_EQ(stage.window.hitTest(QPointF(140, 250)), stage.square);

    // Alpha and scale together, and back to plain drawing.
    stage.square->setAlpha(0.5);
    const QRgb half = stage.pixelAt(ui, 160, 250);
    EXPECT_NEAR(qGreen(half), 128, 10);
    stage.square->setAlpha(1);
    stage.square->setTransform(ViewTransform::identity());
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 115, 250)));
    EXPECT_EQ(stage.square->widget()->graphicsEffect(), nullptr);
}

TEST(ViewTransform, animatesInsideAnAnimationBlock)
{
    Stage stage;
    UIDriver ui(&stage.window);
    ManualAnimationClock clock;
    bool done = false;
    View::animateWithDuration(
        0.2, 0, View::AnimationCurve::Linear,
        [&] { stage.square->setTransform(ViewTransform::makeScale(2, 2)); }, [&](bool) { done = true; });
    EXPECT_EQ(stage.square->transform(), ViewTransform::makeScale(2, 2));
    ui.pump();
    clock.advance(0.1);
    EXPECT_NEAR(stage.square->presentationTransform().scaleX, 1.5, 0.1);
    clock.advance(0.2);
    ui.pump();
    EXPECT_TRUE(done);
    EXPECT_EQ(stage.square->presentationTransform(), ViewTransform::makeScale(2, 2));
}

TEST(KeyframeAnimation, valuesBetweenKeyTimes)
{
    const KeyframeAnimation pop = popIn();
    struct Case {
        double fraction;
        double scale;
    };
    // Before the first key time the first value holds; each segment eases in and out, so its
    // middle is halfway between its two values.
    const Case cases[] = {
        {0.0, 0.01}, {0.1, 0.01}, {0.2, 0.01}, {0.35, 0.555}, {0.5, 1.1},
        {0.625, 1.0}, {0.75, 0.9}, {0.875, 0.95}, {1.0, 1.0}, {1.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_NEAR(pop.valueAtFraction(c.fraction), c.scale, 1e-9);
    }
    // Eased, not linear: a quarter into the first segment is below a quarter of the way.
    EXPECT_LT(pop.valueAtFraction(0.275), 0.01 + 0.25 * 1.09);
    KeyframeAnimation even;
    even.values = {0, 1, 0};
    EXPECT_NEAR(even.valueAtFraction(0.25), 0.5, 1e-9);
    EXPECT_NEAR(KeyframeAnimation().valueAtFraction(0.5), 1.0, 1e-9);
}

TEST(KeyframeAnimation, playsOverTheDrawnScaleAndEndsOnTheModel)
{
    Stage stage;
    UIDriver ui(&stage.window);
    {
        // Instant under the driver: done at once, drawn plainly.
        bool finished = false;
        stage.square->addScaleAnimation(popIn(), [&](bool f) { finished = f; });
        EXPECT_TRUE(finished);
        EXPECT_TRUE(stage.square->presentationTransform().isIdentity());
    }
    ManualAnimationClock clock;
    bool finished = false;
    stage.square->addScaleAnimation(popIn(), [&](bool f) { finished = f; });
    EXPECT_NEAR(stage.square->presentationTransform().scaleX, 0.01, 1e-9);
    EXPECT_FALSE(isRed(stage.pixelAt(ui, 130, 250)));
    clock.advance(0.2);  // half of the way: the key frame 1.1
    EXPECT_NEAR(stage.square->presentationTransform().scaleX, 1.1, 0.02);
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 108, 250)));
    EXPECT_TRUE(stage.square->transform().isIdentity());  // the model never moved
    clock.advance(0.1);
    EXPECT_NEAR(stage.square->presentationTransform().scaleX, 0.9, 0.02);
    EXPECT_FALSE(finished);
    clock.advance(0.2);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(stage.square->presentationTransform().isIdentity());

    // A new transform ends a running animation.
    bool interrupted = true;
    stage.square->addScaleAnimation(popIn(), [&](bool f) { interrupted = !f; });
    clock.advance(0.1);
    stage.square->setTransform(ViewTransform::makeScale(0.5, 0.5));
    EXPECT_TRUE(interrupted);
    clock.advance(0.5);
    EXPECT_EQ(stage.square->presentationTransform(), ViewTransform::makeScale(0.5, 0.5));
}

TEST(RenderToImage, aViewInNoWindowBecomesAnImage)
{
    View pin(QRectF(0, 0, 40, 20));
    pin.setBackgroundColor(Color::blueColor());
    auto* dot = new View(QRectF(30, 5, 10, 10));
    dot->setBackgroundColor(Color::redColor());
    pin.addSubview(dot);
    pin.setAlpha(0.2);  // how it is shown elsewhere is not part of the picture
    const Image image = pin.renderToImage(2.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSizeF(40, 20));
    const QImage pixels = image.toQImage(2.0);
    ASSERT_EQ(pixels.size(), QSize(80, 40));
    EXPECT_EQ(qBlue(pixels.pixel(10, 20)), 255);
    EXPECT_EQ(qAlpha(pixels.pixel(10, 20)), 255);
    EXPECT_TRUE(isRed(pixels.pixel(70, 20)));
    EXPECT_EQ(pin.renderToImage(1.0).toQImage(1.0).size(), QSize(40, 20));
}

TEST(ImageRotation, turnsClockwiseAboutTheCentreOnTheSameCanvas)
{
    // An arrow-like mark: a red block at the top centre of a 21 x 41 canvas.
    QImage source(21, 41, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    QPainter(&source).fillRect(QRect(8, 0, 5, 8), Qt::red);
    const Image up = Image::fromQImage(source, 1.0, QStringLiteral("icon_direction"));
    struct Case {
        double degrees;
        QPoint red;
        QPoint clear;
    };
    const Case cases[] = {
        {0, QPoint(10, 3), QPoint(10, 37)},
        {180, QPoint(10, 37), QPoint(10, 3)},
        {360, QPoint(10, 3), QPoint(10, 37)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Image turned = up.imageRotatedByDegrees(c.degrees);
        EXPECT_EQ(turned.size(), up.size());
        EXPECT_EQ(turned.name(), QStringLiteral("icon_direction"));
        const QImage px = turned.toQImage(1.0);
        EXPECT_TRUE(isRed(px.pixel(c.red)));
        EXPECT_EQ(qAlpha(px.pixel(c.clear)), 0);
    }
    // A square canvas shows the quarter turns; a positive angle turns clockwise.
    QImage square(41, 41, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter(&square).fillRect(QRect(18, 0, 5, 8), Qt::red);
    const Image mark = Image::fromQImage(square, 1.0);
    EXPECT_TRUE(isRed(mark.imageRotatedByDegrees(90).toQImage(1.0).pixel(37, 20)));
    EXPECT_TRUE(isRed(mark.imageRotatedByDegrees(-90).toQImage(1.0).pixel(3, 20)));
    EXPECT_TRUE(isRed(mark.imageRotatedByDegrees(270).toQImage(1.0).pixel(3, 20)));
    // The corners that leave the canvas are cut off: a 45-degree turn of a full rectangle
    // leaves the canvas corners empty.
    QImage full(20, 40, QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::red);
    const QImage turned = Image::fromQImage(full, 1.0).imageRotatedByDegrees(90).toQImage(1.0);
    EXPECT_EQ(turned.size(), QSize(20, 40));
    EXPECT_EQ(qAlpha(turned.pixel(10, 2)), 0);
    EXPECT_TRUE(isRed(turned.pixel(10, 20)));
    EXPECT_TRUE(Image().imageRotatedByDegrees(30).isNull());
}

TEST(Overlay, drawsPastTheOwnersParentAndFollowsIt)
{
    Stage stage;
    UIDriver ui(&stage.window);
    // A strip that clips: the callout of a pin near its top edge reaches above it.
    auto* strip = new ScrollView(QRectF(0, 200, 320, 100));
    strip->setContentSize(QSizeF(640, 100));
    stage.page->addSubview(strip);
    auto* pin = new View(QRectF(100, 10, 20, 20));
    pin->setBackgroundColor(Color::blueColor());
    strip->addSubview(pin);
    auto* overlay = new Overlay(pin);
    overlay->view()->setBackgroundColor(Color::redColor());
    overlay->setFrame(QRectF(-40, -60, 100, 50));  // above the pin, outside the strip
    ui.pump();
    EXPECT_EQ(UIDriver::frameInWindow(overlay->view()), QRectF(60, 214, 100, 50));
    EXPECT_TRUE(isRed(stage.pixelAt(ui, 110, 230)));
    EXPECT_EQ(stage.window.hitTest(QPointF(110, 230)), overlay->view());

    strip->setContentOffset(QPointF(50, 0), false);
    ui.pump();
    EXPECT_EQ(UIDriver::frameInWindow(overlay->view()), QRectF(10, 214, 100, 50));
    pin->setHidden(true);
    ui.pump();
    EXPECT_FALSE(UIDriver::isShown(overlay->view()));
    pin->setHidden(false);
    ui.pump();
    EXPECT_TRUE(UIDriver::isShown(overlay->view()));

    // It goes with its owner.
    QPointer<View> callout = overlay->view();
    delete pin;
    EXPECT_TRUE(callout.isNull());
}

/*
 * Tests the basic pieces of the UI layer one at a time: colour parsing, named and file images with
 * caps and background decoding, the window's after-first-frame queue, the view tree with hit
 * testing and autoresizing, animations, label sizing, and timers on the main and a worker thread.
 * Each test builds its own objects. UIDriver pumps the event loop where timing matters. In the
 * animation test, animations finish at once while a UIDriver exists and run for their duration
 * when none does.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <atomic>

#include "tests/Platform/UI/Printers.h"

#include "Platform/Core/Timer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

TEST(Color, fromHexTexts)
{
    struct Case {
        const char* text;
        int r, g, b;
        double a;
    };
    // Alpha expectations trace as hundredths: 0x32 = 50 gives 0.5, 0x64 = 100 gives 1.0, the lone
    // "3" gives 0.03, and 0xff is expected as 1.0.
    const Case cases[] = {
        {"#42b7ea", 66, 183, 234, 1.0},
        {"42b7ea", 66, 183, 234, 1.0},
        {"#42b7ea32", 66, 183, 234, 0.5},
        {"#42B7EA64", 66, 183, 234, 1.0},
        {"#42b7eaff", 66, 183, 234, 1.0},
        {"zz00ff", 0, 0, 255, 1.0},
        {"#227dde", 34, 125, 222, 1.0},
        {"", 0, 0, 0, 1.0},
        // Malformed texts read as the app's own colour rule reads them.
        {"4z0000", 4, 0, 0, 1.0},
        {"#abc", 171, 12, 0, 1.0},
        {"##42b7ea", 66, 183, 234, 1.0},
        {"#42b7ea3", 66, 183, 234, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Color color = Color::fromHex(QString::fromLatin1(c.text));
        EXPECT_EQ(color.red255(), c.r);
        EXPECT_EQ(color.green255(), c.g);
        EXPECT_EQ(color.blue255(), c.b);
        // Alpha is a double, so it is compared with a tolerance of a few units in the last place.
        EXPECT_DOUBLE_EQ(color.a, c.a);
    }
}

TEST(Image, namedWithOrWithoutSuffix)
{
    const Image plain = Image::named(QStringLiteral("icon_back_n"));
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.name(), QStringLiteral("icon_back_n"));
    EXPECT_EQ(plain.size(), QSizeF(26, 26));
    // The .png and @2x.png spellings must find the same image as the bare name.
    EXPECT_EQ(Image::named(QStringLiteral("icon_back_n.png")), plain);
    EXPECT_EQ(Image::named(QStringLiteral("icon_back_n@2x.png")), plain);
    EXPECT_TRUE(Image::named(QStringLiteral("no_such_image.png")).isNull());
    // A name that steps out with ../ finds no image.
    EXPECT_TRUE(Image::named(QStringLiteral("../Localizable")).isNull());
    const Image box = Image::named(QStringLiteral("loading_view")).stretchableImageWithLeftCapWidth(1, 1);
    // With a left and top cap of 1 on the 100-point image drawn below, the expected right and
    // bottom insets are 100 - 1 - 1 = 98.
    EXPECT_EQ(box.capInsets(), (EdgeInsets{1, 1, 98, 98}));
    // A stretched image keeps its corners and fills the rest of the rectangle.
    const Image pill = Image::named(QStringLiteral("bg_search_n")).resizableImageWithCapInsets({5, 5, 5, 5});
    QImage canvas(200, 40, QImage::Format_ARGB32_Premultiplied);
    // Black background: any pixel the pill leaves undrawn stays dark, as the top-left corner is
    // expected to.
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    pill.draw(painter, QRectF(0, 0, 200, 40));
    painter.end();
    EXPECT_GT(qGray(canvas.pixel(100, 20)), 240);
    EXPECT_GT(qGray(canvas.pixel(190, 30)), 240);
    EXPECT_LT(qGray(canvas.pixel(0, 0)), 40);
    // Drawn at its own size a stretchable image looks as it is, whatever its caps.
    QImage plainCanvas(100, 100, QImage::Format_ARGB32_Premultiplied),
        boxCanvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    plainCanvas.fill(Qt::white);
    boxCanvas.fill(Qt::white);
    QPainter plainPainter(&plainCanvas), boxPainter(&boxCanvas);
    Image::named(QStringLiteral("loading_view")).draw(plainPainter, QRectF(0, 0, 100, 100));
    box.draw(boxPainter, QRectF(0, 0, 100, 100));
    plainPainter.end();
    boxPainter.end();
    for (const QPoint p : {QPoint(50, 50), QPoint(95, 95), QPoint(5, 95), QPoint(95, 5)})
        EXPECT_NEAR(qGray(plainCanvas.pixel(p)), qGray(boxCanvas.pixel(p)), 8) << p.x() << "," << p.y();
}

// A full-screen picture decodes on a worker thread: its size is there at once, its pixels when
// it is drawn, and a size asked for in time is drawn from a copy scaled on that thread.
TEST(Image, bigPictureDecodesInTheBackgroundAndDrawsTheSame)
{
    QTemporaryDir dir;
    // 640x1136 pixels under an @2x name is expected to report a 320x568 size.
    QImage picture(640, 1136, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    // Bottom half blue, so the two probes catch a picture drawn flipped, cropped or unscaled.
    QPainter(&picture).fillRect(0, 568, 640, 568, QColor(30, 30, 200));
    const QString path = dir.filePath(QStringLiteral("splash@2x.png"));
    ASSERT_TRUE(picture.save(path));

    // Each pass loads the file afresh: first drawn with no size asked for, then after
    // prepareToDraw has asked for the drawn size.
    for (const bool askForSize : {false, true}) {
        const Image image = Image::fromFile(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSizeF(320, 568));
        if (askForSize)
            image.prepareToDraw(QSizeF(320, 568));
        QImage canvas(320, 568, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            image.draw(painter, QRectF(0, 0, 320, 568));
        }
        EXPECT_EQ(canvas.pixelColor(160, 100), QColor(200, 30, 30)) << askForSize;
        EXPECT_EQ(canvas.pixelColor(160, 500), QColor(30, 30, 200)) << askForSize;
        // Asked for at scale 1.0, the pixels match the 320x568 size.
        EXPECT_EQ(image.toQImage(1.0).size(), QSize(320, 568));
    }

    // A file that is no picture stays a null image, big or small.
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Broken contents give a null image, not an empty picture.
    EXPECT_TRUE(Image::fromFile(broken).isNull());
}

// Launch work that the first picture does not need runs after the window's first frame, in
// the order given, once; asked for later, it is queued at once.
TEST(Window, runsWorkAfterItsFirstFrame)
{
    // On the heap, so it can be deleted before the hidden-window check starts.
    auto* window = new Window();
    QStringList ran;
    window->afterFirstFrame([&] { ran << QStringLiteral("first"); });
    window->afterFirstFrame([&] { ran << QStringLiteral("second"); });
    // Pumping events alone does not run the work while the window has drawn nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.isEmpty());  // not shown, not drawn
    window->makeKeyAndVisible();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ran.size() == 2; }, 2000));
    EXPECT_TRUE(window->hasDrawnFirstFrame());
    EXPECT_EQ(ran, QStringList({QStringLiteral("first"), QStringLiteral("second")}));

    window->afterFirstFrame([&] { ran << QStringLiteral("later"); });
    // Asked for after the first frame, the work is queued, not run within the call: the count is
    // still 2.
    EXPECT_EQ(ran.size(), 2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ran.size() == 3; }, 2000));
    delete window;

    // A window that is never drawn holds its work only for a moment.
    auto* hidden = new Window();
    bool ranHidden = false;
    hidden->afterFirstFrame([&] { ranHidden = true; });
    // The work still runs within 3000 ms though the window is never shown.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ranHidden; }, 3000));
    delete hidden;
}

TEST(View, treeTagsAndHitTesting)
{
    View root(QRectF(0, 0, 320, 568));
    auto* panel = new View(QRectF(10, 100, 300, 200));
    auto* inner = new View(QRectF(20, 20, 100, 50));
    inner->setTag(11111);
    panel->addSubview(inner);
    root.addSubview(panel);
    auto* cover = new View(QRectF(0, 0, 50, 50));
    // Inserted below panel, so cover comes first among the subviews.
    root.insertSubviewBelowSubview(cover, panel);
    EXPECT_EQ(root.subviews(), (QList<View*>{cover, panel}));
    EXPECT_EQ(root.viewWithTag(11111), inner);
    EXPECT_EQ(root.viewWithTag(4242), nullptr);
    // Inner at (20,20) in panel at (10,100) lands at (30,120) in root.
    EXPECT_EQ(inner->convertRectToView(inner->bounds(), &root), QRectF(30, 120, 100, 50));
    // (40,130) falls inside inner's (30,120)-(130,170), the deepest view there.
    EXPECT_EQ(root.hitTest(QPointF(40, 130)), inner);
    inner->setUserInteractionEnabled(false);
    // A view that takes no touches passes the hit to its superview.
    EXPECT_EQ(root.hitTest(QPointF(40, 130)), panel);
    panel->setHidden(true);
    EXPECT_EQ(root.hitTest(QPointF(40, 130)), &root);
    panel->setHidden(false);
    panel->setAlpha(0);
    // A fully transparent view and its subviews are skipped, as hidden ones are.
    EXPECT_EQ(root.hitTest(QPointF(40, 130)), &root);
    panel->setAlpha(1);

    // A removed view stays usable until it is added elsewhere.
    QPointer<View> kept(inner);
    inner->removeFromSuperview();
    EXPECT_EQ(inner->superview(), nullptr);
    EXPECT_EQ(root.viewWithTag(11111), nullptr);
    // The removed view is added back unchanged and found by its tag again.
    root.addSubview(inner);
    EXPECT_EQ(root.viewWithTag(11111), inner);
    root.bringSubviewToFront(cover);
    EXPECT_EQ(root.subviews().last(), cover);
}

TEST(View, autoresizingFollowsTheSuperview)
{
    View root(QRectF(0, 0, 320, 568));
    auto* fill = new View(QRectF(0, 0, 320, 568));
    fill->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    auto* bottom = new View(QRectF(10, 518, 300, 50));
    bottom->setAutoresizingMask(AutoresizingFlexibleTopMargin | AutoresizingFlexibleWidth);
    auto* fixed = new View(QRectF(5, 5, 10, 10));
    root.addSubview(fill);
    root.addSubview(bottom);
    root.addSubview(fixed);
    // Height drops 568 to 504: fill shrinks by 64, bottom keeps its height and moves up from 518
    // to 454, and fixed stays put.
    root.setFrame(QRectF(0, 64, 320, 504));
    EXPECT_EQ(fill->frame(), QRectF(0, 0, 320, 504));
    EXPECT_EQ(bottom->frame(), QRectF(10, 454, 300, 50));
    EXPECT_EQ(fixed->frame(), QRectF(5, 5, 10, 10));
}

TEST(View, animationsAreInstantInTestsAndRealOtherwise)
{
    Window window;
    auto* box = new View(QRectF(0, 100, 50, 50));
    window.addSubview(box);
    {
        UIDriver ui(&window);
        bool done = false;
        View::animateWithDuration(
            0.3,
            [&] {
                box->setFrame(QRectF(200, 100, 50, 50));
                box->setAlpha(0.5);
            },
            [&](bool finished) { done = finished; });
        EXPECT_TRUE(done);
        EXPECT_EQ(box->widget()->geometry(), QRect(200, 100, 50, 50));
    }
    // Once the driver is gone, animations run for real again.
    ASSERT_TRUE(Animation::areAnimationsEnabled());
    bool done = false;
    View::animateWithDuration(
        0.1, [&] { box->setFrame(QRectF(0, 300, 50, 50)); }, [&](bool) { done = true; });
    // The model takes the new frame at once; the drawing follows over the duration.
    EXPECT_EQ(box->frame(), QRectF(0, 300, 50, 50));
    EXPECT_FALSE(done);
    // The widget has not reached y = 300 yet when the call returns.
    EXPECT_NE(box->widget()->geometry().y(), 300);
    UIDriver ui(&window);
    EXPECT_TRUE(ui.pumpUntil([&] { return done; }, 2000));
    EXPECT_EQ(box->widget()->geometry(), QRect(0, 300, 50, 50));
}

TEST(Label, sizesWrapsAndMixesFonts)
{
    Label label(QRectF(0, 0, 100, 20));
    label.setFont(Font::systemFontOfSize(14));
    label.setText(QStringLiteral("开往 火车站"));
    const QSizeF one = label.sizeThatFits(QSizeF(1000, 1000));
    EXPECT_GT(one.width(), 60);
    EXPECT_NEAR(one.height(), Font::systemFontOfSize(14).lineHeight(), 1);
    label.setNumberOfLines(0);
    label.setText(QStringLiteral("第一行\n第二行\n第三行"));
    EXPECT_NEAR(label.sizeThatFits(QSizeF(100, 1000)).height(), 3 * Font::systemFontOfSize(14).lineHeight(), 2);
    AttributedString mixed(QStringLiteral("开往 火车站"));
    // Covers characters 3 to 5, the part after the space.
    mixed.addFont(Font::systemFontOfSize(22), 3, 3);
    label.setNumberOfLines(1);
    label.setAttributedText(mixed);
    EXPECT_EQ(label.text(), QStringLiteral("开往 火车站"));
    // The larger font makes the single line taller than the 14-point one.
    EXPECT_GT(label.sizeThatFits(QSizeF(1000, 1000)).height(), one.height());
}

TEST(Timer, repeatsFiresAndInvalidates)
{
    QObject owner;
    int ticks = 0;
    Timer* timer = Timer::scheduledTimerWithTimeInterval(
        0.01, &owner, [&] { ++ticks; }, true);
    EXPECT_TRUE(timer->isValid());
    // No window: the driver only pumps events.
    UIDriver ui(nullptr);
    EXPECT_TRUE(ui.pumpUntil([&] { return ticks >= 3; }, 2000));
    // Firing a repeating timer runs its block once and leaves it valid.
    timer->fire();
    const int afterFire = ticks;
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    ui.pump(50);
    // No tick arrives after invalidate.
    EXPECT_EQ(ticks, afterFire);

    int once = 0;
    Timer* single = Timer::scheduledTimerWithTimeInterval(
        5, &owner, [&] { ++once; }, false);
    single->fire();
    EXPECT_EQ(once, 1);
    // Firing a one-shot timer ends it, so a second fire does nothing.
    EXPECT_FALSE(single->isValid());
    single->fire();
    EXPECT_EQ(once, 1);

    bool later = false;
    {
        QObject context;
        Timer::after(0.01, &context, [&] { later = true; });
    }
    ui.pump(50);
    EXPECT_FALSE(later);  // its context went first
}

TEST(Timer, runsOnAWorkerThreadsOwnLoop)
{
    QThread worker;
    worker.start();
    QObject owner;
    owner.moveToThread(&worker);
    std::atomic<int> ticks{0};
    std::atomic<bool> onWorker{false};
    // Runs on the worker, so the timer is created in that thread's event loop.
    QMetaObject::invokeMethod(&owner, [&] {
        Timer::scheduledTimerWithTimeInterval(
            0.01, &owner,
            [&] {
                onWorker = QThread::currentThread() == &worker;
                ++ticks;
            },
            true);
    });
    UIDriver ui(nullptr);
    EXPECT_TRUE(ui.pumpUntil([&] { return ticks.load() >= 2; }, 2000));
    EXPECT_TRUE(onWorker.load());
    // The timer goes with its owner, on the owner's thread.
    QMetaObject::invokeMethod(
        &owner, [&] { qDeleteAll(owner.findChildren<Timer*>()); }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

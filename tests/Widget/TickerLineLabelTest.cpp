/*
 * Drives a TickerLineLabel, a strip that slides one line after another into view, by firing its
 * repeating timer by hand. The fixture puts each strip on the root screen of a visible window.
 * Building a strip with items already shows the first line. Each fire slides the other of its two
 * panels on with the next line, wrapping at the end of the list. ManualAnimationClock ties the
 * drawn position of the slide to explicit time steps, so the half-second animation can be checked
 * midway and photographed mid-slide. Every test stops the timer before it ends.
 */
#include <gtest/gtest.h>

#include "Classes/Widget/TickerLineLabel.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "Platform/UI/testing/UIDriver.h"

#include <QWidget>

namespace {

const QList<TickerLineLabel::Item> kLines{{QStringLiteral("K1路"), QStringLiteral("江滨路")},
                                          {QStringLiteral("22路"), QStringLiteral("火车站")}};

// A strip on a screen; the timer is driven by hand, never by the clock.
struct Ticker : ::testing::Test {
    Window window;
    // Handed to the window in SetUp; the fixture keeps only this raw pointer to reach the screen's
    // view.
    ViewController* screen = new ViewController();
    std::unique_ptr<UIDriver> ui;
    void SetUp() override
    {
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
    }
    // Adds a 300 x 44 strip at x 20 to the screen's view; every test here uses the default y of
    // 100.
    TickerLineLabel* strip(const QList<TickerLineLabel::Item>& items, double y = 100)
    {
        auto* label = TickerLineLabel::initWithFrame(QRectF(20, y, 300, 44), items);
        screen->view()->addSubview(label);
        return label;
    }
    // Gives the text of the line label on whichever panel is showing, or an empty string when no
    // panel is.
    static QString shownLine(TickerLineLabel* label)
    {
        View* panel = label->shownPanel();
        return panel ? label->lineLabelOf(panel)->text() : QString();
    }
};

TEST_F(Ticker, EachStepSlidesTheNextLineOnAndWrapsAround)
{
    TickerLineLabel* label = strip(kLines);
    // Made: the first line is already on (the timer fired once at once).
    EXPECT_EQ(shownLine(label), QStringLiteral("K1路"));
    // The fire at construction put the first line on panel2, so the panels alternate from there
    // and the next fire brings panel1 on, which the slide test relies on.
    EXPECT_EQ(label->shownPanel(), label->panel2());
    EXPECT_EQ(label->directionLabelOf(label->panel2())->text(), QStringLiteral("（开往->江滨路）"));
    EXPECT_EQ(label->statusLabelOf(label->panel2())->text(), QStringLiteral("未发车"));
    EXPECT_EQ(label->panel1()->frame(), QRectF(0, -44, 300, 44));  // gone up, out of the strip
    ASSERT_NE(label->timer(), nullptr);
    // Repeating at 3 s, so the strip keeps cycling until stopTimeMethod is called.
    EXPECT_TRUE(label->timer()->repeats());
    EXPECT_DOUBLE_EQ(label->timer()->timeInterval(), 3.0);

    // With two lines, the three further fires show the second, then the first again, then the
    // second, so the list wraps.
    const QStringList expected{QStringLiteral("22路"), QStringLiteral("K1路"), QStringLiteral("22路")};
    for (const QString& line : expected) {
        label->timer()->fire();
        EXPECT_EQ(shownLine(label), line);
    }
    // One fire at construction plus three by hand gives 4; the counter is not reset at
    // wrap-around, even though only two lines exist.
    EXPECT_EQ(label->dataIndex(), 4);
    // Clipping keeps the panel parked above the strip, at y -44, from being drawn over whatever
    // lies above it.
    EXPECT_TRUE(label->clipsToBounds());
    EXPECT_FALSE(label->isUserInteractionEnabled());

    // Ends the repeating timer and clears the pointer, so no further fire reaches this strip.
    label->stopTimeMethod();
    EXPECT_EQ(label->timer(), nullptr);
}

TEST_F(Ticker, WithNoLinesBothPanelsHide)
{
    // An empty list hides both panels rather than showing a blank line.
    TickerLineLabel* label = strip({});
    EXPECT_TRUE(label->panel1()->isHidden());
    EXPECT_TRUE(label->panel2()->isHidden());
    label->set_datas(kLines);
    // The new first line shows straight away, without a manual fire.
    label->startTimer();
    EXPECT_EQ(shownLine(label), QStringLiteral("K1路"));
    EXPECT_FALSE(label->shownPanel()->isHidden());
    label->stopTimeMethod();
}

TEST_F(Ticker, TheSlideTakesHalfASecond)
{
    TickerLineLabel* label = strip(kLines);
    // Animations started from here on follow this clock's advances instead of real time.
    ManualAnimationClock clock;
    label->timer()->fire();
    // Since panel2 was showing after construction, this fire brings panel1 in.
    View* coming = label->panel1();
    // The frames are the slide's targets at once; the picture follows the clock.
    EXPECT_EQ(coming->frame(), QRectF(0, 0, 300, 44));
    clock.advance(0.25);
    // Where it is drawn now, inside the strip.
    const int halfway = coming->widget()->y();
    // Midway, the panel is drawn strictly between its start below the strip and its target at 0.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 44);
    // 0.25 + 0.3 = 0.55 s is past the 0.5 s slide, so the panel has landed.
    clock.advance(0.3);
    EXPECT_EQ(coming->widget()->y(), 0);
    label->stopTimeMethod();
}

}  // namespace

// Puts two strips in white 320 x 44 rows at y 80 and y 140 on a grey screen, then saves a picture
// with the second strip mid-slide.
TEST(GalleryTickerLineLabel, Picture)
{
    Window window;
    auto* screen = new ViewController();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    screen->view()->setBackgroundColor(Color::rgb(241, 241, 241));
    QList<TickerLineLabel*> strips;
    for (int i = 0; i < 2; ++i) {
        auto* row = new View(QRectF(0, 80 + i * 60, 320, 44));
        row->setBackgroundColor(Color::whiteColor());
        screen->view()->addSubview(row);
        auto* label = TickerLineLabel::initWithFrame(row->bounds(), kLines);
        row->addSubview(label);
        strips.append(label);
    }
    // Processes pending UI work so both strips are laid out and drawn before one of them is moved.
    ui.pump();
    {
        // The second strip caught halfway through its next slide.
        ManualAnimationClock clock;
        strips.at(1)->timer()->fire();
        // 0.28 s is just past the middle of the 0.5 s slide, so both panels appear partly inside
        // the strip.
        clock.advance(0.28);
        ui.saveScreenshot(QStringLiteral("ticker_line_label"));
    }
    for (TickerLineLabel* label : strips)
        label->stopTimeMethod();
}

/*
 * Checks two label kinds. A vertical label breaks its text into one character per line and swaps
 * round brackets for vertical forms; this is tested first as a pure string function, then as laid
 * out and drawn. A touch label tells its delegate each touch phase along with the label's tag,
 * including touches that end outside it or are taken over by a scrolling parent. PhaseLog folds
 * each run of moved phases into one entry, so the expected lists do not depend on how many moves a
 * swipe produces.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TouchLabel.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

TEST(VerticalLabel, oneCharacterPerLineWithVerticalBrackets)
{
    struct Case {
        QString text;
        QString lines;
    };
    // The cases show the rules of verticalLines: ASCII round brackets become the vertical ︵ and ︶,
    // full-width brackets pass through as they are, a space yields no line, and an empty string
    // yields an empty string.
    const Case cases[] = {
        {QStringLiteral("火车站(北)"), QStringLiteral("火\n车\n站\n︵\n北\n︶")},
        {QStringLiteral("K1路"), QStringLiteral("K\n1\n路")},
        {QStringLiteral("东 门"), QStringLiteral("东\n门")},
        {QStringLiteral("（南）"), QStringLiteral("（\n南\n）")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        // Names the case's text in any failure from the check below.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Label::verticalLines(c.text), c.lines);
    }

    // Sized to fit it is one character wide and six lines high, and draws ink down its length.
    Window window;
    auto* page = new View(QRectF(0, 0, 320, 568));
    page->setBackgroundColor(Color::whiteColor());
    window.addSubview(page);
    auto* label = new Label(QRectF(20, 100, 20, 20));
    label->setFont(Font::systemFontOfSize(13));
    label->setVerticalText(true);
    label->setText(QStringLiteral("火车站(北)"));
    page->addSubview(label);
    label->sizeToFit();
    EXPECT_EQ(label->text(), QStringLiteral("火车站(北)"));
    EXPECT_EQ(label->displayedText(), QStringLiteral("火\n车\n站\n︵\n北\n︶"));
    // sizeToFit narrows the 20-point frame to one glyph's width, at most 16 points.
    EXPECT_LE(label->width(), 16);
    // Six lines of the 13-point system font, with 6 points of slack either way.
    EXPECT_NEAR(label->height(), 6 * Font::systemFontOfSize(13).lineHeight(), 6);
    UIDriver ui(&window);
    const QImage shot = ui.snapshot(label, 2.0);
    int inkedRows = 0;
    // Every fourth pixel row is sampled, and a row counts as inked when any pixel in it has a grey
    // level under 128. For a 200-pixel-high shot, 50 rows are sampled and more than 25 must carry
    // ink.
    for (int y = 0; y < shot.height(); y += 4) {
        bool ink = false;
        for (int x = 0; x < shot.width() && !ink; ++x)
            ink = qGray(shot.pixel(x, y)) < 128;
        inkedRows += ink ? 1 : 0;
    }
    EXPECT_GT(inkedRows, shot.height() / 4 / 2);  // ink over most of its height
}

namespace {
class PhaseLog : public QObject, public TouchLabelDelegate {
public:
    QStringList phases;
    void touchLabelTouchPhase(TouchLabel*, TouchPhase phase, int tag) override
    {
        // Names are indexed by the phase's integer value, so their order must follow TouchPhase's
        // order.
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        // A moved phase is logged only when the last entry is not already a moved one, so a swipe
        // with many moves still shows a single "moved 7".
        if (phase != TouchPhase::Moved || phases.isEmpty() || !phases.last().startsWith(QLatin1String("moved")))
            phases << QStringLiteral("%1 %2").arg(QLatin1String(names[static_cast<int>(phase)])).arg(tag);
    }
};
}  // namespace

TEST(TouchLabel, reportsEveryPhaseWithItsTagWhereverTheTouchEnds)
{
    Window window;
    auto* page = new View(QRectF(0, 0, 320, 568));
    window.addSubview(page);
    auto* label = new TouchLabel(QRectF(20, 100, 60, 30));
    label->setText(QStringLiteral("火车站"));
    label->setTag(7);
    PhaseLog log;
    label->setDelegate(&log);
    page->addSubview(label);
    // The strip's content is three times its 320-point width, so a horizontal drag can scroll it.
    auto* strip = new ScrollView(QRectF(0, 300, 320, 200));
    strip->setContentSize(QSizeF(960, 200));
    page->addSubview(strip);
    auto* inStrip = new TouchLabel(QRectF(10, 10, 20, 120));
    inStrip->setTag(3);
    inStrip->setDelegate(&log);
    strip->addSubview(inStrip);
    window.makeKeyAndVisible();
    UIDriver ui(&window);

    ASSERT_TRUE(ui.tap(label));
    EXPECT_EQ(log.phases, (QStringList{"began 7", "ended 7"}));
    log.phases.clear();
    // A touch that ends far outside is still reported as ended.
    ASSERT_TRUE(ui.swipe(label, QPointF(0, 200)));
    EXPECT_EQ(log.phases, (QStringList{"began 7", "moved 7", "ended 7"}));
    log.phases.clear();
    // Dragging the strip it stands in cancels its touch; a tap there still reaches it.
    ASSERT_TRUE(ui.swipe(inStrip, QPointF(-150, 0)));
    EXPECT_EQ(log.phases.first(), QStringLiteral("began 3"));
    EXPECT_EQ(log.phases.last(), QStringLiteral("cancelled 3"));
    // The strip moved by more than 50 points, so the drag went to the strip and not to the label.
    EXPECT_GT(strip->contentOffset().x(), 50);
    log.phases.clear();
    // Scrolling back puts the label under its first frame again, so the tap lands on it.
    strip->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(ui.tap(inStrip));
    EXPECT_EQ(log.phases, (QStringList{"began 3", "ended 3"}));
}

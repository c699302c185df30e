/*
 * Tests TextView typing, keyboard notices, read-only scrolling and content inset, then two window
 * pieces: the status bar progress strip and an alert with a long message. The fixture is the text
 * view's delegate: it logs begin, change and end events into heard, and answers
 * textViewShouldBeginEditing from mayBegin. Each test builds a fresh window with a 280 × 160 text
 * view at (20, 60) on a plain screen.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/StatusBarProgress.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

struct TextViewFixture : ::testing::Test, TextViewDelegate {
    Window window;
    ViewController* screen = new ViewController();
    TextView* text = nullptr;
    QStringList heard;
    // Returned by textViewShouldBeginEditing; one test sets it false to check that a tap no longer
    // starts editing.
    bool mayBegin = true;

    void SetUp() override
    {
        window.setRootViewController(screen);
        text = new TextView(QRectF(20, 60, 280, 160));
        text->setFont(Font::systemFontOfSize(17));
        text->setDelegate(this);
        screen->view()->addSubview(text);
    }
    bool textViewShouldBeginEditing(TextView*) override { return mayBegin; }
    void textViewDidBeginEditing(TextView*) override { heard.append(QStringLiteral("begin")); }
    void textViewDidEndEditing(TextView*) override { heard.append(QStringLiteral("end")); }
    // Each change is logged with the text's length, e.g. "车", return, "站" gives change 1, 2, 3.
    void textViewDidChange(TextView* t) override { heard.append("change " + QString::number(t->text().size())); }
};

// n numbered lines joined by newlines with none at the end, used to make text taller than the
// 160-point view.
QString manyLines(int n)
{
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines.append(QStringLiteral("第%1条：乘车请注意安全，先下后上。").arg(i));
    return lines.join('\n');
}

}  // namespace

TEST_F(TextViewFixture, editsManyLinesWithTheKeyboardAndReportsChanges)
{
    UIDriver ui(&window);
    QStringList keyboard;
    Keyboard::addWillShowObserver(
        &window, [&](const KeyboardInfo& info) { keyboard.append(QStringLiteral("show %1").arg(info.height)); });
    Keyboard::addWillHideObserver(&window, [&](const KeyboardInfo&) { keyboard.append(QStringLiteral("hide")); });

    ASSERT_TRUE(ui.tap(text));
    EXPECT_TRUE(text->isFirstResponder());
    ui.typeText(QStringLiteral("车"));
    ui.pressReturn();
    ui.typeText(QStringLiteral("站"));
    EXPECT_EQ(text->text(), QStringLiteral("车\n站"));
    EXPECT_EQ(UIDriver::textOf(text), QStringLiteral("车\n站"));
    EXPECT_EQ(heard, (QStringList{"begin", "change 1", "change 2", "change 3"}));

    // A text set in code is no change of the rider's; typing past the bottom keeps the caret in sight.
    heard.clear();
    // Text set in code fires no textViewDidChange; only typing does.
    text->setText(manyLines(12));
    EXPECT_TRUE(heard.isEmpty());
    ui.pump();
    EXPECT_GT(text->contentSize().height(), text->height());
    EXPECT_EQ(text->contentOffset().y(), 0);
    // Editing starts again before typing at the end of the long text, whose offset is still 0.
    text->becomeFirstResponder();
    ui.typeText(QStringLiteral("."));
    ui.pump();
    ui.pressReturn();
    ui.typeText(QStringLiteral("末"));
    // Typing past the bottom scrolls the view so the caret stays in sight.
    EXPECT_GT(text->contentOffset().y(), 0);

    text->resignFirstResponder();
    ui.pumpUntil([&] { return !Keyboard::instance()->isVisible(); });
    EXPECT_EQ(keyboard, (QStringList{"show 216", "hide"}));
    EXPECT_TRUE(heard.endsWith(QStringLiteral("end")));
}

TEST_F(TextViewFixture, readOnlyTextScrollsByDragAndTakesNoKeyboard)
{
    UIDriver ui(&window);
    // Read-only: a tap neither takes focus nor shows the keyboard, and typed keys leave the text
    // unchanged.
    text->setEditable(false);
    text->setText(manyLines(20));
    ui.pump();
    ASSERT_TRUE(ui.tap(text));
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_FALSE(Keyboard::instance()->isVisible());
    EXPECT_FALSE(text->becomeFirstResponder());

    // Dragging still scrolls read-only text.
    ASSERT_TRUE(ui.swipe(text, QPointF(0, -120)));
    EXPECT_GT(text->contentOffset().y(), 50);
    ui.typeText(QStringLiteral("x"));
    EXPECT_EQ(text->text(), manyLines(20));

    mayBegin = false;
    // Editable again, but mayBegin is false, so the delegate refuses and no begin is logged.
    text->setEditable(true);
    ui.tap(text);
    ui.pump(20);
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_FALSE(heard.contains(QStringLiteral("begin")));
}

TEST_F(TextViewFixture, contentInsetAddsRoomAroundTheText)
{
    UIDriver ui(&window);
    text->setText(manyLines(20));
    ui.pump();
    const double plainMax = text->maximumContentOffset().y();
    // 10 points on top and 30 below: the offset may go to -10, and the maximum grows by 30.
    text->setContentInset(EdgeInsetsMake(10, 0, 30, 0));
    text->layoutIfNeeded();
    EXPECT_EQ(text->minimumContentOffset().y(), -10);
    EXPECT_EQ(text->maximumContentOffset().y(), plainMax + 30);
}

TEST(StatusBarProgressTest, showsUntilDoneOrFailed)
{
    Window window;
    window.setRootViewController(new ViewController());
    UIDriver ui(&window);
    ProgressView* bar = window.statusBar()->progressView();
    EXPECT_FALSE(UIDriver::isShown(bar));
    struct Case {
        double report;
        bool shown;
        double progress;
    };
    // Progress is clamped to 0..1, so -3 shows 0 and 7 shows 1; any report of 1 or above hides the
    // bar, and a later report shows it again.
    for (const Case& c : {Case{0, true, 0}, Case{0.42, true, 0.42}, Case{0.99, true, 0.99}, Case{1, false, 1},
                          Case{0.1, true, 0.1}, Case{-3, true, 0}, Case{7, false, 1}}) {
        StatusBarProgress::setProgress(c.report);
        EXPECT_EQ(UIDriver::isShown(bar), c.shown) << c.report;
        EXPECT_DOUBLE_EQ(bar->progress(), c.progress) << c.report;
    }
    StatusBarProgress::setProgress(0.5);
    // An error hides the bar even part way through.
    StatusBarProgress::showError();
    EXPECT_FALSE(UIDriver::isShown(bar));
    EXPECT_FALSE(StatusBarProgress::isVisible());
    // The bar sits at the bottom edge of the status bar.
    StatusBarProgress::setProgress(0.5);
    // The strip fills the bottom 2 points of a 20-point status bar.
    EXPECT_EQ(UIDriver::frameInWindow(bar), QRectF(0, 18, 320, 2));
    StatusBarProgress::showError();
}

TEST(AlertLongMessageTest, aLongMessageScrollsAndTheButtonsStayInSight)
{
    Window window;
    window.setRootViewController(new ViewController());
    UIDriver ui(&window);
    QStringList paragraphs;
    for (int i = 1; i <= 40; ++i)
        paragraphs.append(QStringLiteral("%1. 本计划收集匿名的使用数据，用于改进线路查询。").arg(i));
    QPointer<AlertView> alert = AlertView::initWithTitle(QStringLiteral("用户体验计划"), paragraphs.join('\n'), nullptr,
                                                         QStringLiteral("同意"), {QStringLiteral("拒绝")});
    alert->show();
    ui.pump();
    ScrollView* scroll = alert->messageScrollView();
    // Forty lines make the message scroll: its content is more than twice the visible height.
    EXPECT_GT(scroll->contentSize().height(), scroll->height() * 2);
    for (Button* button : alert->buttons()) {
        const QRectF f = UIDriver::frameInWindow(button);
        // Every button must stay inside the window below the status bar: y from 20 to 568.
        EXPECT_GE(f.top(), 20);
        EXPECT_LE(f.bottom(), 568);
        EXPECT_TRUE(ui.isHittable(button));
    }
    ASSERT_TRUE(ui.swipe(scroll, QPointF(0, -150)));
    EXPECT_GT(scroll->contentOffset().y(), 50);
    ui.saveScreenshot(QStringLiteral("alert_long_message"));
    ui.tap(ui.findByText(QStringLiteral("同意")));
    // The weak pointer turns null once the dismissed alert is destroyed.
    ui.pumpUntil([&] { return alert.isNull(); });

    // A short message still shows whole, without scrolling.
    QPointer<AlertView> brief = AlertView::initWithTitle(QStringLiteral("提示"), QStringLiteral("当前暂时没有消息"),
                                                         nullptr, QStringLiteral("确定"));
    brief->show();
    ui.pump();
    // A short message fits exactly, so content height equals the visible height.
    EXPECT_EQ(brief->messageScrollView()->contentSize().height(), brief->messageScrollView()->height());
    brief->dismissWithClickedButtonIndex(0, false);
    ui.pump();
}

/*
 * Exercises the base screen's alerts and loading box on a navigation stack built by
 * BaseScreenFixture, driving taps with UIDriver and reading the shared lifecycle log. Alerts come
 * from DialogUtils::createDialogWithDelegate and are tracked in the screen's mBaseAlertView list.
 * The tests check which tags make a button pop the screen, that teardown dismisses a screen's
 * alerts without reporting to it, and that a tap during an animated pop adds no second pop. The
 * last test checks that repeated setUpLoadingViewWithText calls keep one box, its layout and touch
 * blocking, and its removal by stopLoadingView.
 */
#include <gtest/gtest.h>

#include "Classes/Widget/DialogUtils.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/App/BaseScreenSupport.h"
#include "tests/support/TestSupport.h"

namespace {

struct BaseScreenAlertTest : BaseScreenFixture {
    // Dismisses every alert still visible after a test, including any a failed assertion left
    // behind, so the next test starts with none on screen.
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
    }
    SampleScreen* push(const QString& name) { return pushScreen(name, false); }
    // Counts direct subviews with the loading tag, so a second box beside the first gives 2
    // instead of being hidden behind the single match that viewWithTag returns.
    int loadingBoxes(SampleScreen* screen)
    {
        int n = 0;
        for (View* v : screen->view()->subviews())
            n += v->tag() == BaseViewController::kLoadingViewTag;
        return n;
    }
};

TEST_F(BaseScreenAlertTest, AnyButtonOfTags99And99999PopsTheScreenOtherTagsDoNot)
{
    UIDriver ui(&window);
    struct Case {
        int tag;
        bool pops;
    };
    // Tags 99 and 99999 expect a pop; 101, -1 and 7 are a nearby tag, a negative one and a small
    // one, and each must leave the stack alone.
    const Case cases[] = {{99, true}, {99999, true}, {101, false}, {-1, false}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case pushes a fresh B above root A, so a pop leaves one controller on the stack and
        // no pop leaves two.
        SampleScreen* b = push(QStringLiteral("B"));
        QPointer<AlertView> alert = DialogUtils::createDialogWithDelegate(b, QString(), QStringLiteral("线路不存在"),
                                                                          QString(), QStringLiteral("重试"), c.tag);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(b->mBaseAlertView.size(), 1);
        // Pop cases tap 重试 and the others tap 确定, so between them the cases cover both buttons of
        // the dialog.
        ASSERT_TRUE(ui.tap(ui.findByText(c.pops ? QStringLiteral("重试") : QStringLiteral("确定"))));
        // The QPointer turns null once the alert object is destroyed, which is how the test waits
        // for the dismissal to finish.
        EXPECT_TRUE(ui.pumpUntil([&] { return alert.isNull(); }));
        EXPECT_EQ(nav->viewControllers().size(), c.pops ? 1 : 2);
        // Cases that do not pop remove B by hand, so every case starts again from the root alone.
        if (!c.pops)
            nav->popViewControllerAnimated(false);
        // Waiting for B's teardown before clearing the log keeps late entries from leaking into
        // the next case.
        ASSERT_TRUE(ui.pumpUntil([&] { return log.contains("B:teardown"); }));
        log.clear();
    }
}

TEST_F(BaseScreenAlertTest, TeardownPutsTheAlertsAwayWithoutAWordToTheScreen)
{
    UIDriver ui(&window);
    SampleScreen* b = push(QStringLiteral("B"));
    QPointer<AlertView> second = DialogUtils::createDialogWithDelegate(b, QStringLiteral("即将到站"), 101);
    QPointer<AlertView> first = DialogUtils::createDialogWithDelegate(b, QStringLiteral("到站了"), 99);
    // Recording an alert that was already recorded at creation must not add a second entry, so the
    // list still holds two.
    b->recordAlert(first);  // recorded once only
    EXPECT_EQ(b->mBaseAlertView.size(), 2);

    // Popped by other means while its alerts are up: the rider taps the tag-99 one before the
    // screen is gone, and the screen below must stay.
    nav->popViewControllerAnimated(false);
    first->buttons().first()->sendActionsForControlEvents(ControlEventTouchUpInside);
    ASSERT_TRUE(ui.pumpUntil([&] { return log.contains("B:teardown"); }));
    // Both alerts, tapped or not, are destroyed once B has been torn down.
    EXPECT_TRUE(ui.pumpUntil([&] { return first.isNull() && second.isNull(); }));
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>{root});
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
    // Only the tapped alert leaves an entry mentioning alert in the log; the one dismissed at
    // teardown adds none.
    EXPECT_EQ(log.filter(QStringLiteral("alert")).size(), 1);  // the tap, and nothing at teardown
}

TEST_F(BaseScreenAlertTest, ATag99AlertTappedDuringTheSlideOutPopsNothingMore)
{
    SampleScreen* b = push(QStringLiteral("B"));
    SampleScreen* c = push(QStringLiteral("C"));
    QPointer<AlertView> alert = DialogUtils::createDialogWithDelegate(c, QStringLiteral("到站了"), 99);
    UIDriver ui(&window);
    // The tap below must land while the animated pop is still running, and that needs animations
    // on.
    Animation::setAnimationsEnabled(true);  // the driver turns them off again when it goes
    nav->popViewControllerAnimated(true);
    ASSERT_TRUE(nav->isTransitioning());
    // C is already off the stack when this tap arrives, so the stack must stay root and B both
    // right away and after the slide ends.
    alert->buttons().first()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(nav->viewControllers(), (QList<ViewController*>{root, b}));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.contains("C:teardown"); }));
    EXPECT_EQ(nav->viewControllers(), (QList<ViewController*>{root, b}));
}

TEST_F(BaseScreenAlertTest, OneLoadingBoxForTwoCalls)
{
    UIDriver ui(&window);
    SampleScreen* b = push(QStringLiteral("B"));
    b->setUpLoadingViewWithText();
    // The second call passes its own text, yet the first box stays with its default text, as the
    // checks below show.
    b->setUpLoadingViewWithText(QStringLiteral("正在提交"));
    EXPECT_EQ(loadingBoxes(b), 1);
    View* box = b->view()->viewWithTag(BaseViewController::kLoadingViewTag);
    EXPECT_EQ(box->frame(), b->view()->bounds());
    EXPECT_NE(ui.findByText(QStringLiteral("加载中…")), nullptr);
    EXPECT_EQ(ui.findByText(QStringLiteral("正在提交")), nullptr);

    // value(0) yields null on an empty list instead of failing, so the ASSERT below reports a
    // missing image cleanly.
    auto* frame = dynamic_cast<ImageView*>(box->subviews().value(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(UIDriver::imageNameOf(frame), QStringLiteral("loading_view"));
    // The 100-by-100 frame sits at x 110 and is centred in the view height less 64; for a height
    // of 504 its y is (504 - 64 - 100) / 2 = 170.
    EXPECT_EQ(frame->frame(), QRectF(110, (b->view()->height() - 64 - 100) / 2, 100, 100));
    ASSERT_NE(b->activityIndicator, nullptr);
    EXPECT_EQ(b->activityIndicator->frame().size(), QSizeF(32, 32));
    // An x of 34 centres the 32-wide indicator in the 100-wide frame: (100 - 32) / 2 = 34.
    EXPECT_EQ(b->activityIndicator->frame().x(), 34);
    EXPECT_FALSE(b->activityIndicator->isAnimating());

    // The box takes the touches meant for the screen below it.
    auto* behind = new Button(QRectF(0, 0, 320, 200));
    // The button sits directly beneath the box, so any hit meant for it has to pass through the
    // box first.
    b->view()->insertSubviewBelowSubview(behind, box);
    EXPECT_FALSE(ui.isHittable(behind));

    b->stopLoadingView();
    EXPECT_EQ(loadingBoxes(b), 0);
    EXPECT_TRUE(ui.isHittable(behind));
    // After stopLoadingView a new call builds a box again, and this time the passed text is shown.
    b->setUpLoadingViewWithText(QStringLiteral("正在提交"));
    EXPECT_EQ(loadingBoxes(b), 1);
    EXPECT_NE(ui.findByText(QStringLiteral("正在提交")), nullptr);
}

}  // namespace

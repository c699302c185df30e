/*
 * Checks the dialog helper's createDialogWithDelegate overloads. Each overload shows an alert
 * whose title falls back to 提示, whose cancel button falls back to 确定 at index 0, and whose tag
 * falls back to 0 when the caller gives none. The fixture screen is both the alert delegate and an
 * AlertRecorder, so a test can see whether the helper recorded the alert and which button tap
 * reached it. TearDown dismisses whatever alerts are still visible so one test's alerts never
 * spill into the next.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <functional>

#include "Classes/Widget/AlertRecorder.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A screen that records the alerts it is the delegate of, as the base screens do.
class RecordingScreen : public ViewController, public AlertViewDelegate, public AlertRecorder {
public:
    // Held through QPointer, so an alert that has been deleted after dismissal reads as null here
    // instead of dangling.
    QList<QPointer<AlertView>> recorded;
    QList<int> clicked;

    // The contains check keeps a single entry per alert even if recordAlert is called more than
    // once for it.
    void recordAlert(AlertView* alert) override
    {
        if (!recorded.contains(alert))
            recorded.append(alert);
    }
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override
    {
        // Packs the alert and the button into one number: tag 99 tapped at index 0 gives 99 * 10 +
        // 0 = 990.
        clicked.append(alert->tag() * 10 + index);
    }

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("嵘洲公交"));
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
    }
};

struct DialogFixture : ::testing::Test {
    Window window;
    RecordingScreen* screen = new RecordingScreen();
    void SetUp() override
    {
        // The screen is wrapped in a navigation controller, and that controller becomes the
        // window's root.
        auto* nav = NavigationController::initWithRootViewController(screen);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
    }
    void TearDown() override
    {
        // Dismissing without animation clears any alert that a failed assertion left open, so the
        // next test starts with none visible.
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
    }
};

// Lists button titles in index order, so the cancel button at index 0 comes first.
QStringList titlesOf(AlertView* alert)
{
    QStringList out;
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        out.append(alert->buttonTitleAtIndex(i));
    return out;
}

}  // namespace

TEST_F(DialogFixture, everyVariantFillsTheDefaults)
{
    UIDriver ui(&window);
    struct Case {
        const char* name;
        std::function<AlertView*(AlertViewDelegate*)> make;
        QString title;
        QString message;
        QStringList buttons;
        int tag;
    };
    const QString msg = QStringLiteral("网络连接失败");
    const QString title = QStringLiteral("线路");
    // Each case names the overload it calls and the title, message, buttons and tag the alert
    // should end up with. Where no title or cancel title is passed, the expected values are the
    // defaults 提示 and 确定.
    const QList<Case> cases = {
        {"message", [&](auto* d) { return DialogUtils::createDialogWithDelegate(d, msg); }, "提示", msg, {"确定"}, 0},
        {"message, tag",
         [&](auto* d) { return DialogUtils::createDialogWithDelegate(d, msg, 99); },
         "提示",
         msg,
         {"确定"},
         99},
        {"title, message",
         [&](auto* d) { return DialogUtils::createDialogWithDelegate(d, title, msg); },
         title,
         msg,
         {"确定"},
         0},
        {"title, message, tag",
         [&](auto* d) { return DialogUtils::createDialogWithDelegate(d, title, msg, 101); },
         title,
         msg,
         {"确定"},
         101},
        {"cancel title",
         [&](auto* d) { return DialogUtils::createDialogWithDelegate(d, title, msg, QStringLiteral("知道了")); },
         title,
         msg,
         {"知道了"},
         0},
        {"cancel title, tag",
         [&](auto* d) { return DialogUtils::createDialogWithDelegate(d, title, msg, QStringLiteral("知道了"), 7); },
         title,
         msg,
         {"知道了"},
         7},
        {"other title",
         [&](auto* d) {
             return DialogUtils::createDialogWithDelegate(d, title, msg, QStringLiteral("取消"),
                                                          QStringLiteral("重试"));
         },
         title,
         msg,
         {"取消", "重试"},
         0},
        {"all, tag -1 keeps the default tag",
         [&](auto* d) {
             // The empty title and empty cancel title are replaced by the defaults, and the other
             // button is appended after 确定. A tag of -1 leaves the tag at 0.
             return DialogUtils::createDialogWithDelegate(d, QString(), msg, QString(), QStringLiteral("重试"), -1);
         },
         "提示",
         msg,
         {"确定", "重试"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so the recorder check below sees only this case's alert.
        screen->recorded.clear();
        QPointer<AlertView> alert = c.make(screen);
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->title(), c.title);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(titlesOf(alert), c.buttons);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->tag(), c.tag);
        EXPECT_EQ(alert->delegate(), screen);
        // Because the screen is an AlertRecorder, the helper must have recorded exactly this one
        // alert with it.
        EXPECT_EQ(screen->recorded, (QList<QPointer<AlertView>>{alert}));
        // Dismissed before the next case so alerts do not pile up on screen.
        alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(DialogFixture, noAlertForAMissingOrEmptyMessage)
{
    UIDriver ui(&window);
    // A missing, null or empty message each yields nullptr, even when a title, both buttons and a
    // tag are supplied.
    EXPECT_EQ(DialogUtils::createDialogWithDelegate(screen), nullptr);
    EXPECT_EQ(DialogUtils::createDialogWithDelegate(screen, QString()), nullptr);
    EXPECT_EQ(DialogUtils::createDialogWithDelegate(screen, QStringLiteral(""), 99), nullptr);
    EXPECT_EQ(DialogUtils::createDialogWithDelegate(screen, QStringLiteral("提示"), QString(), QStringLiteral("确定"),
                                                    QStringLiteral("取消"), 5),
              nullptr);
    // Pumping lets any deferred showing run before the checks that nothing appeared and nothing
    // was recorded.
    ui.pump();
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
    EXPECT_TRUE(screen->recorded.isEmpty());
}

TEST_F(DialogFixture, theTapReachesTheScreenAndAPlainDelegateIsNotRecorded)
{
    UIDriver ui(&window);
    QPointer<AlertView> alert
        = DialogUtils::createDialogWithDelegate(screen, QStringLiteral("确定要清空历史记录吗？"), 99);
    ui.pump();
    ui.saveScreenshot(QStringLiteral("dialog_utils_alert"));
    // 确定 is the cancel button at index 0, so the delegate receives 99 * 10 + 0.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    EXPECT_EQ(screen->clicked, QList<int>{990});
    // Waits for the dismissed alert to be deleted, because only then does the weak entry in
    // recorded turn null.
    ui.pumpUntil([&] { return alert.isNull(); });
    EXPECT_TRUE(screen->recorded.value(0).isNull());  // the screen's list only holds it weakly

    // This delegate is not an AlertRecorder, yet it still gets the alert and is set as its
    // delegate; there is just nowhere to record it.
    struct PlainDelegate : AlertViewDelegate {
    } plain;
    AlertView* other = DialogUtils::createDialogWithDelegate(&plain, QStringLiteral("已复制"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->delegate(), &plain);
    // Dismissed while plain, which the alert points to, is still in scope.
    other->dismissWithClickedButtonIndex(0, false);
}

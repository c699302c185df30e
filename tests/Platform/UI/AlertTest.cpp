/*
 * Tests alerts, action sheets and toasts shown over a navigation screen. AskingScreen is the
 * delegate for alerts and sheets and writes each callback into heard, with the alert's tag or the
 * sheet's button title. The fixture only puts the screen in a window, and each test makes its own
 * UIDriver to pump, tap, find text and save screenshots. The first test checks that adding
 * overlays neither restacks nor lays out the widgets already up, and that the drawing order is the
 * app's views, then the status bar, then the overlays.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A screen that shows alerts and sheets and writes down what it hears.
class AskingScreen : public ViewController, public AlertViewDelegate, public ActionSheetDelegate {
public:
    // Lines such as "alert 99 clicked 1" or "sheet clicked 2 邮件分享", in the order the callbacks
    // came.
    QStringList heard;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("线路详情"));
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        auto* label = new Label(QRectF(15, 20, 290, 60));
        label->setNumberOfLines(2);
        label->setText(QStringLiteral("1路 开往 火车站\n首班 06:00 末班 22:30"));
        view()->addSubview(label);
    }

    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override
    {
        // An alert whose tag was never set reports 0, as the content-view test expects.
        heard.append(QStringLiteral("alert %1 clicked %2").arg(alert->tag()).arg(index));
    }
    void alertViewDidDismissWithButtonIndex(AlertView* alert, int index) override
    {
        heard.append(QStringLiteral("alert %1 dismissed %2").arg(alert->tag()).arg(index));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int index) override
    {
        // The button's title is looked up from the same index, so both the index and the title are
        // checked.
        heard.append(QStringLiteral("sheet clicked %1 %2").arg(index).arg(sheet->buttonTitleAtIndex(index)));
    }
};

// Unlike the accessibility fixture, this one does not show the window or make a driver; each test
// makes its own UIDriver.
struct AlertFixture : ::testing::Test {
    Window window;
    AskingScreen* screen = new AskingScreen();
    void SetUp() override
    {
        auto* nav = NavigationController::initWithRootViewController(screen);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
    }
};

// Counts how often Qt restacks the widgets given: it tells a widget each time it is raised or
// put under another.
class RestackCounter : public QObject {
public:
    // Widgets whose restacking counts; refilled before each addition.
    QSet<const QObject*> watched;
    int restacks = 0;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Qt sends ZOrderChange to a widget each time it is raised or lowered.
        if (event->type() == QEvent::ZOrderChange && watched.contains(object))
            ++restacks;
        // Returning false lets every event go on to its target unchanged.
        return false;
    }
};

// Counts layoutSubviews calls, so the test can check that later overlays do not lay out the first
// one again.
class CountingLayouts : public View {
public:
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

// The window's views in the order they are drawn, as Qt stacks their widgets.
QList<View*> drawnOrder(Window& window)
{
    QList<View*> out;
    // A widget's children list follows Qt's stacking order from bottom to top. Matching each child
    // to a window subview gives the views in the order they are drawn, skipping widgets that
    // belong to no subview.
    for (QObject* child : window.widget()->children())
        for (View* view : window.subviews())
            if (view->widget() == child)
                out.append(view);
    return out;
}

}  // namespace

// A screen may put up one alert after another: each new one, and each view the app adds
// below them, leaves the ones already up where they stand.
TEST_F(AlertFixture, anotherOverlayLeavesTheOnesUpWhereTheyStand)
{
    UIDriver ui(&window);
    auto* first = new CountingLayouts();
    window.addOverlay(first);
    ui.pump();
    // The layout count after the first pump is the baseline for the check at the end.
    const int laidOut = first->layouts;
    RestackCounter counter;
    // An application-wide filter sees the ZOrderChange events of every widget.
    qApp->installEventFilter(&counter);
    // Only the widgets already up before an addition are watched, so a new overlay placing itself
    // is not counted. Each call returns how many times the old ones moved.
    auto addAndCount = [&](const std::function<void()>& add) {
        counter.watched.clear();
        for (View* view : window.subviews())
            counter.watched.insert(view->widget());
        counter.restacks = 0;
        add();
        return counter.restacks;
    };
    QList<View*> up{first};
    QList<int> restacks;
    // Every n with n % 3 == 2 shows a sheet. Among the others, n % 10 == 9 shows a toast (n = 9,
    // 19, 39, 49; 29 and 59 are sheets). All the rest show alerts.
    for (int n = 0; n < 60; ++n) {
        restacks += addAndCount([&] {
            if (n % 3 == 2) {
                auto* sheet
                    = ActionSheet::initWithTitle(QString::number(n), screen, QStringLiteral("取消"), QString(), {});
                sheet->showInView(screen->view());
                up.append(sheet);
            } else if (n % 10 == 9) {
                // A new toast replaces the current one, so the current one leaves the expected
                // list.
                up.removeOne(Toast::current());  // a toast takes the place of the one before
                up.append(Toast::showText(QString::number(n), 60));
            } else {
                auto* alert = AlertView::initWithTitle(QString::number(n), QString(), screen, QStringLiteral("确定"));
                alert->show();
                up.append(alert);
            }
        });
    }
    auto* appView = new View(QRectF(0, 100, 320, 100));
    restacks += addAndCount([&] { window.addSubview(appView); });
    // 60 overlay rounds plus the app view give 61 counts, all of which must be zero.
    EXPECT_EQ(restacks, QList<int>(61, 0));
    qApp->removeEventFilter(&counter);
    ui.pump();
    // The first overlay must not have been laid out again.
    EXPECT_EQ(first->layouts, laidOut);

    // Drawn in order: the app's views, the status bar, then the overlays, the latest on top.
    const QList<View*> views = window.subviews();
    EXPECT_EQ(drawnOrder(window), views);
    const qsizetype bar = views.indexOf(window.statusBar());
    ASSERT_GE(bar, 0);
    // The app's view goes just below the status bar, and the overlays follow the bar in the order
    // they were shown.
    EXPECT_EQ(views.indexOf(appView), bar - 1);
    EXPECT_EQ(views.mid(bar + 1), up);
}

TEST_F(AlertFixture, alertTellsItsDelegateTheTappedIndexWithItsTag)
{
    UIDriver ui(&window);
    QPointer<AlertView> alert
        = AlertView::initWithTitle(QStringLiteral("提示"), QStringLiteral("不存在此线路，是否返回上一页？"), screen,
                                   QStringLiteral("确定"), {QStringLiteral("取消")});
    alert->setTag(99);
    // The cancel button, titled 确定, takes index 0, and the other button, 取消, takes index 1, so
    // tapping 取消 reports 1.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    alert->show();
    ui.pump();
    EXPECT_EQ(AlertView::visibleAlertViews(), QList<AlertView*>{alert.data()});
    ui.saveScreenshot(QStringLiteral("alert_two_buttons"));

    // The screen behind takes no touches while the alert is up.
    EXPECT_FALSE(ui.isHittable(ui.findByText(QStringLiteral("1路 开往 火车站\n首班 06:00 末班 22:30"))));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("取消"))));
    // The QPointer turns null once the alert object is destroyed after its dismissal.
    ui.pumpUntil([&] { return alert.isNull(); });
    EXPECT_EQ(screen->heard, (QStringList{"alert 99 clicked 1", "alert 99 dismissed 1"}));
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
}

TEST_F(AlertFixture, dismissFromCodeDoesNotReportAClick)
{
    UIDriver ui(&window);
    QPointer<AlertView> alert
        = AlertView::initWithTitle(QStringLiteral("提示"), QStringLiteral("已到站"), screen, QStringLiteral("确定"));
    alert->setTag(101);
    alert->show();
    // Dismissing from code reports only the dismissal with the given index, and no click.
    alert->dismissWithClickedButtonIndex(0, true);
    ui.pumpUntil([&] { return alert.isNull(); });
    EXPECT_EQ(screen->heard, QStringList{"alert 101 dismissed 0"});
}

TEST_F(AlertFixture, alertWithAContentViewAndStackedButtons)
{
    UIDriver ui(&window);
    QPointer<AlertView> alert
        = AlertView::initWithTitle(QStringLiteral("请选择线路"), QString(), screen, QStringLiteral("取消"),
                                   {QStringLiteral("1路"), QStringLiteral("1路夜班"), QStringLiteral("K1路")});
    auto* content = new Label(QRectF(0, 0, 240, 40));
    content->setText(QStringLiteral("共找到 3 条线路"));
    content->setTextAlignment(TextAlignment::Center);
    content->setTextColor(Color::grayColor());
    alert->setContentView(content);
    alert->show();
    ui.pump();
    // Stacked: the others in order, cancel last.
    const QList<Button*> buttons = alert->buttons();
    // Cancel is index 0 and the three others are 1 to 3.
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_LT(UIDriver::frameInWindow(buttons[1]).y(), UIDriver::frameInWindow(buttons[3]).y());
    // Stacked: the first other button is above the last, and the cancel button lies below them
    // all.
    EXPECT_GT(UIDriver::frameInWindow(buttons[0]).y(), UIDriver::frameInWindow(buttons[3]).y());
    ui.saveScreenshot(QStringLiteral("alert_content_view"));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("K1路"))));
    // K1路 is index 3, and the tag was never set, so it reports 0.
    EXPECT_EQ(screen->heard.value(0), QStringLiteral("alert 0 clicked 3"));
}

TEST_F(AlertFixture, actionSheetIndexesAndCancelOutside)
{
    UIDriver ui(&window);
    QPointer<ActionSheet> sheet = ActionSheet::initWithTitle(QStringLiteral("分享线路"), screen, QStringLiteral("取消"),
                                                             QStringLiteral("删除收藏"),
                                                             {QStringLiteral("短信分享"), QStringLiteral("邮件分享")});
    // The destructive button comes first (0), the others follow (1, 2), and cancel comes last (3).
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(screen->view());
    ui.pump();
    ui.saveScreenshot(QStringLiteral("action_sheet"));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("邮件分享"))));
    ui.pumpUntil([&] { return sheet.isNull(); });
    EXPECT_EQ(screen->heard, QStringList{"sheet clicked 2 邮件分享"});

    screen->heard.clear();
    QPointer<ActionSheet> second
        = ActionSheet::initWithTitle(QString(), screen, QStringLiteral("取消"), QString(), {QStringLiteral("拍照")});
    second->showInView(screen->view());
    ui.pump();
    // A tap above the second sheet counts as cancel. With no destructive button, 拍照 is 0 and 取消 is
    // 1.
    ASSERT_TRUE(ui.tapAt(QPointF(160, 150)));
    ui.pumpUntil([&] { return second.isNull(); });
    EXPECT_EQ(screen->heard, QStringList{"sheet clicked 1 取消"});
}

TEST_F(AlertFixture, toastShowsTextAndGoesAway)
{
    UIDriver ui(&window);
    Toast::showText(QStringLiteral("不存在此线路"), 0.3);
    ui.pump();
    ASSERT_NE(Toast::current(), nullptr);
    EXPECT_EQ(Toast::current()->text(), QStringLiteral("不存在此线路"));
    ASSERT_NE(ui.findByText(QStringLiteral("不存在此线路")), nullptr);
    ui.saveScreenshot(QStringLiteral("toast"));
    // A toast takes no touches: the screen under it still answers.
    View* under = window.hitTest(UIDriver::frameInWindow(Toast::current()).center());
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->isDescendantOfView(screen->view()));
    // The toast must go away by itself within the 3000 given as the wait limit.
    EXPECT_TRUE(ui.pumpUntil([] { return Toast::current() == nullptr; }, 3000));

    // A second toast replaces the first.
    Toast::showText(QStringLiteral("收藏成功"), 5);
    Toast::showText(QStringLiteral("已取消收藏"), 5);
    ui.pump();
    EXPECT_EQ(ui.findByText(QStringLiteral("收藏成功")), nullptr);
    EXPECT_NE(ui.findByText(QStringLiteral("已取消收藏")), nullptr);
}

TEST_F(AlertFixture, aDelegateThatIsGoneIsNotCalled)
{
    UIDriver ui(&window);
    struct Listener : QObject, AlertViewDelegate {
        int* calls;
        explicit Listener(int* c) : calls(c) {}
        void alertViewClickedButtonAtIndex(AlertView*, int) override { ++*calls; }
    };
    int calls = 0;
    auto* listener = new Listener(&calls);
    QPointer<AlertView> alert
        = AlertView::initWithTitle(QStringLiteral("提示"), QStringLiteral("已到站"), listener, QStringLiteral("确定"));
    alert->show();
    // The delegate is deleted while its alert is up; the tap afterwards must not reach it, and the
    // alert must still close.
    delete listener;
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ui.pumpUntil([&] { return alert.isNull(); }));
}

TEST_F(AlertFixture, theAlertsBoxHasFourCornersRoundedAlike)
{
    UIDriver ui(&window);
    AlertView* alert = AlertView::initWithTitle(QStringLiteral("提示"), QStringLiteral("网络不给力，请稍后再试"),
                                                screen, QStringLiteral("确定"));
    alert->show();
    ui.pump();
    // The snapshot is taken at twice the point size.
    const double scale = 2;
    // The panel frame is relative to the alert, so it is moved into window coordinates.
    const QRectF box = alert->panelFrame().translated(UIDriver::frameInWindow(alert).topLeft());
    const QImage picture = ui.snapshot(nullptr, scale);
    // Each corner's square, turned so that its corner is top-left: they must match pixel for pixel
    // (within rounding), one drawn as smoothly as another.
    const int side = 12;
    // The box is placed on whole points.
    const QRect px(qRound(box.left()) * int(scale), qRound(box.top()) * int(scale), qRound(box.width()) * int(scale),
                   qRound(box.height()) * int(scale));
    // The corner's square is mirrored so that its corner sits at the top left. For right and
    // bottom corners the start is right() - side + 1, because QRect::right() is left + width - 1.
    // Converting to RGB32 makes the pixel values comparable.
    auto corner = [&](bool right, bool bottom) {
        const QRect r(right ? px.right() - side + 1 : px.left(), bottom ? px.bottom() - side + 1 : px.top(), side,
                      side);
        return picture.copy(r).mirrored(right, bottom).convertToFormat(QImage::Format_RGB32);
    };
    const QImage topLeft = corner(false, false);
    int worst = 0;
    // The largest gray difference between the top-left corner and any other corner, pixel for
    // pixel.
    for (const QImage& other : {corner(true, false), corner(false, true), corner(true, true)})
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                worst = std::max(worst, std::abs(qGray(topLeft.pixel(x, y)) - qGray(other.pixel(x, y))));
    // On failure the message carries the path of a saved screenshot.
    EXPECT_LE(worst, 24) << ui.saveScreenshot(QStringLiteral("alert_corners"), alert).toStdString();
    alert->dismissWithClickedButtonIndex(0, false);
}

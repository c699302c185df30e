/*
 * Exercises three modal choice widgets over a pick screen: the pop-in single-choice panel, the
 * list alert that confirms a row, and a scrolling text dialog. PickScreen is the delegate of both
 * choice widgets and records what each reports, deleting the panel as soon as a row is confirmed.
 * ChoiceDialogFixture puts that screen at the root of a navigation stack in a shown window. Tests
 * show a widget, pump the driver so layout and animation settle, then tap through it. Checks cover
 * geometry, the checkmark and colour of the current row, the cap on visible rows, the pop-in key
 * frames, and which back gestures the panel swallows.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "Classes/Widget/CustomiziedAlertForIOS7.h"
#include "Classes/Widget/MultiChooseDialog.h"
#include "Classes/Widget/TextViewDialog.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// Six line names, the most the list alert shows before its table stops growing.
const QStringList kSixLines{QStringLiteral("1路"), QStringLiteral("1路区间"), QStringLiteral("1路夜班"),
                            QStringLiteral("K1路"), QStringLiteral("BRT1"), QStringLiteral("101路")};

// A screen that lets the rider pick one line, as the line screens do.
class PickScreen : public ViewController, public CustomizedAlertViewDelegate, public AlertViewDelegate {
public:
    // Every index the panel reports, and every index a list alert held when one of its buttons was
    // clicked.
    QList<long> picked;
    QList<int> confirmed;
    QPointer<CustomiziedAlertForIOS7> panel;

    void CustomizedAlertViewDidSelect(long index) override
    {
        picked.append(index);
        // Deleting through the QPointer nulls it, which the tests read as proof the panel is gone.
        delete panel.data();
    }
    void alertViewClickedButtonAtIndex(AlertView* alert, int) override
    {
        // Only clicks on a MultiChooseDialog are recorded; other alerts are ignored.
        if (auto* dialog = qobject_cast<MultiChooseDialog*>(alert))
            confirmed.append(dialog->currentIndex());
    }

protected:
    // A title, a grey background and a label give the screenshots a screen under the dialogs.
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("线路"));
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        auto* label = new Label(QRectF(15, 20, 290, 30));
        label->setText(QStringLiteral("找到多条线路，请选择"));
        view()->addSubview(label);
    }
};

struct ChoiceDialogFixture : ::testing::Test {
    Window window;
    PickScreen* screen = new PickScreen();
    void SetUp() override
    {
        window.setRootViewController(NavigationController::initWithRootViewController(screen));
        window.makeKeyAndVisible();
    }
    CustomiziedAlertForIOS7* showPanel(const QStringList& names)
    {
        // Keeps the panel in the screen's QPointer so the delegate callback can delete it, and
        // shows it over the screen's own view.
        screen->panel = CustomiziedAlertForIOS7::initWithDataSource(names);
        screen->panel->setDelegate(screen);
        screen->panel->showInView(screen->view());
        return screen->panel;
    }
    // Returns row i of section 0 as the table currently holds it.
    static TableViewCell* row(TableView* table, int i)
    {
        return table->cellForRowAtIndexPath(IndexPath::indexPathForRow(i, 0));
    }
};

}  // namespace

TEST_F(ChoiceDialogFixture, panelReportsTheChosenRowAndBlocksTheScreenMeanwhile)
{
    UIDriver ui(&window);
    CustomiziedAlertForIOS7* panel = showPanel(kSixLines);
    ui.pump();
    // The panel is 200 by 250 with its top at 234 − 125 = 109, so its centre sits at y 234.
    EXPECT_EQ(UIDriver::frameInWindow(panel), QRectF(60, 234 - 125, 200, 250));
    View* root = window.rootViewController()->view();
    // While the panel is shown the screen beneath takes no touches, and the first row starts
    // checked and blue.
    EXPECT_FALSE(root->isUserInteractionEnabled());
    EXPECT_EQ(row(panel->tableView(), 0)->accessoryType(), TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(UIDriver::colorOf(row(panel->tableView(), 0)->textLabel()), Color::blueColor());

    ASSERT_TRUE(ui.tap(row(panel->tableView(), 2)));
    EXPECT_EQ(panel->currentIndex(), 2);
    // Choosing row 2 moves the checkmark and the blue text off row 0.
    EXPECT_EQ(row(panel->tableView(), 0)->accessoryType(), TableViewCellAccessoryType::None);
    EXPECT_EQ(UIDriver::colorOf(row(panel->tableView(), 0)->textLabel()), Color::blackColor());
    EXPECT_EQ(row(panel->tableView(), 2)->accessoryType(), TableViewCellAccessoryType::Checkmark);
    // The chosen row again changes nothing.
    ASSERT_TRUE(ui.tap(row(panel->tableView(), 2)));
    EXPECT_EQ(panel->currentIndex(), 2);
    EXPECT_EQ(row(panel->tableView(), 2)->accessoryType(), TableViewCellAccessoryType::Checkmark);

    // Confirming reports row 2 once, deletes the panel and gives the screen its touches back.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    EXPECT_EQ(screen->picked, QList<long>{2});
    EXPECT_TRUE(screen->panel.isNull());
    EXPECT_TRUE(root->isUserInteractionEnabled());
}

TEST_F(ChoiceDialogFixture, panelWithoutTouchingReportsZeroAndAnEmptyListMinusOne)
{
    UIDriver ui(&window);
    showPanel(kSixLines);
    ui.pump();
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    // An empty list reports −1 and has no rows, so picked ends as {0, −1}, the untouched panel's 0
    // first.
    CustomiziedAlertForIOS7* empty = showPanel({});
    ui.pump();
    EXPECT_EQ(empty->currentIndex(), -1);
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    EXPECT_EQ(screen->picked, (QList<long>{0, -1}));
}

TEST_F(ChoiceDialogFixture, panelPopsInThroughItsKeyFrames)
{
    UIDriver ui(&window);
    // Time moves only with clock.advance, so each transform is read at a known point of the 0.4 s
    // animation.
    ManualAnimationClock clock;
    CustomiziedAlertForIOS7* panel = showPanel(kSixLines);
    clock.advance(0.04);  // before the first key time (0.2 of 0.4 s) the panel is a dot
    EXPECT_NEAR(panel->presentationTransform().scaleX, 0.01, 1e-6);
    clock.advance(0.16);  // 0.2 s: overshot to 1.1
    EXPECT_NEAR(panel->presentationTransform().scaleX, 1.1, 0.02);
    clock.advance(0.1);  // 0.3 s: back under, 0.9
    EXPECT_NEAR(panel->presentationTransform().scaleY, 0.9, 0.02);
    // At 0.5 s the animation is over and, after a pump, the panel rests unscaled.
    clock.advance(0.2);
    ui.pump();
    EXPECT_TRUE(panel->presentationTransform().isIdentity());
}

TEST_F(ChoiceDialogFixture, listAlertHoldsAtMostSixRowsInSight)
{
    UIDriver ui(&window);
    struct Case {
        int choices;
        double tableHeight;
    };
    QList<double> panelHeights;
    // The table takes 40 per row up to six rows: 5 rows give 200, while 6, 7 or 12 give 240.
    for (const Case c : {Case{5, 200}, Case{6, 240}, Case{7, 240}, Case{12, 240}}) {
        QStringList names;
        for (int i = 0; i < c.choices; ++i)
            names << QStringLiteral("%1路").arg(i + 1);
        QPointer<MultiChooseDialog> dialog = MultiChooseDialog::initWithTitle(
            QStringLiteral("请选择"), screen, QStringLiteral("确定"), QString(), names);
        dialog->show();
        ui.pump();
        EXPECT_DOUBLE_EQ(dialog->tableView()->height(), c.tableHeight) << c.choices;
        EXPECT_DOUBLE_EQ(MultiChooseDialog::tableHeightForCount(c.choices), c.tableHeight) << c.choices;
        panelHeights.append(dialog->panelFrame().height());
        if (c.choices == 7) {
            ASSERT_TRUE(ui.tap(row(dialog->tableView(), 3)));
            EXPECT_EQ(dialog->currentIndex(), 3);
        }
        ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
        ui.pump();
    }
    // Each untouched dialog confirms row 0; only the seven-row one, where row 3 was tapped,
    // confirms 3.
    EXPECT_EQ(screen->confirmed, (QList<int>{0, 0, 3, 0}));
    // The panel grows by the table's 40 from five rows to six and then keeps that height.
    EXPECT_DOUBLE_EQ(panelHeights[1] - panelHeights[0], 40);
    EXPECT_DOUBLE_EQ(panelHeights[2], panelHeights[1]);
    EXPECT_DOUBLE_EQ(panelHeights[3], panelHeights[1]);
}

TEST_F(ChoiceDialogFixture, textDialogScrollsALongTextWithItsButtonsInSight)
{
    UIDriver ui(&window);
    QString plan;
    // Forty numbered lines, enough to overflow the dialog's scroll view.
    for (int i = 1; i <= 40; ++i)
        plan += QStringLiteral("%1. 为了改进服务，我们会收集匿名的使用数据。\n").arg(i);
    QPointer<TextViewDialog> dialog = TextViewDialog::initWithTitle(QStringLiteral("用户体验计划"), screen,
                                                                    QStringLiteral("同意"), QStringLiteral("拒绝"), plan);
    ASSERT_NE(dialog->messageTextView(), nullptr);
    dialog->show();
    ui.pump();
    // The text scrolls while both buttons stay hittable, and agreeing dismisses and deletes the
    // dialog.
    EXPECT_LT(dialog->messageScrollView()->height(), dialog->messageScrollView()->contentSize().height());
    EXPECT_TRUE(ui.isHittable(ui.findByText(QStringLiteral("同意"))));
    EXPECT_TRUE(ui.isHittable(ui.findByText(QStringLiteral("拒绝"))));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("同意"))));
    ui.pump();
    EXPECT_TRUE(dialog.isNull());
}


// Saves screenshots of the panel with row 1 chosen, the list alert at six and seven rows, and the
// text dialog; it checks nothing.
TEST(GalleryChoiceDialogs, Pictures)
{
    Window window;
    auto* screen = new PickScreen();
    window.setRootViewController(NavigationController::initWithRootViewController(screen));
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();

    screen->panel = CustomiziedAlertForIOS7::initWithDataSource(kSixLines);
    screen->panel->setDelegate(screen);
    screen->panel->showInView(screen->view());
    ui.pump();
    ui.tap(ChoiceDialogFixture::row(screen->panel->tableView(), 1));
    ui.pump();
    ui.saveScreenshot(QStringLiteral("choice_panel_ios7"));
    ui.tap(ui.findByText(QStringLiteral("确定")));

    // Six names fill the list exactly, and seven show the capped height.
    for (int count : {6, 7}) {
        QStringList names = kSixLines;
        if (count == 7)
            names << QStringLiteral("夜1路");
        QPointer<MultiChooseDialog> dialog = MultiChooseDialog::initWithTitle(
            QStringLiteral("请选择线路"), screen, QStringLiteral("确定"), QString(), names);
        dialog->show();
        ui.pump();
        ui.saveScreenshot(QStringLiteral("choice_dialog_%1").arg(count));
        ui.tap(ui.findByText(QStringLiteral("确定")));
        ui.pump();
    }

    const QString plan = QStringLiteral(
        "欢迎加入嵘洲公交用户体验计划。\n\n"
        "1. 加入后，应用会在连接Wi-Fi时发送匿名的使用数据，不消耗您的手机流量。\n"
        "2. 发送的数据包括：查询过的线路和站点、到站提醒是否准时、应用的启动次数和使用时长。\n"
        "3. 这些数据只用于改进实时公交的准确性、优化换乘方案，以及发现并修复应用的问题。\n"
        "4. 我们不会收集您的姓名、电话号码、通讯录、短信或照片，也不会把数据提供给第三方。\n"
        "5. 您的位置只以所在站点附近的粗略范围记录，不保存具体的行程轨迹。\n"
        "6. 数据在服务器上保存不超过九十天，到期后自动删除。\n"
        "7. 您可以随时在“设置”中关闭“用户体验计划”，关闭后应用不再发送任何使用数据。\n"
        "8. 如对本计划有任何疑问，请通过“意见反馈”联系我们。\n\n"
        "感谢您帮助我们把嵘洲公交做得更好！");
    QPointer<TextViewDialog> text = TextViewDialog::initWithTitle(QStringLiteral("用户体验计划"), screen,
                                                                  QStringLiteral("同意"), QStringLiteral("拒绝"), plan);
    text->show();
    ui.pump();
    ui.saveScreenshot(QStringLiteral("text_dialog"));
    ui.tap(ui.findByText(QStringLiteral("同意")));
    ui.pump();
}

TEST_F(ChoiceDialogFixture, theWaysBackLeaveThePanelAndTheScreenUnderItAsTheyAre)
{
    UIDriver ui(&window);
    auto* nav = dynamic_cast<NavigationController*>(window.rootViewController());
    ASSERT_NE(nav, nullptr);
    auto* second = new PickScreen();
    nav->pushViewController(second, false);
    ui.pump();
    second->panel = CustomiziedAlertForIOS7::initWithDataSource(kSixLines);
    second->panel->setDelegate(second);
    second->panel->showInView(second->view());
    ui.pump();

    // Escape, Alt+Left and the mouse back button are each swallowed while the panel is up: it
    // stays, and the pushed screen stays on top.
    ui.pressKey(Qt::Key_Escape);
    ui.pressKey(Qt::Key_Left, Qt::AltModifier);
    ui.clickMouseButton(Qt::BackButton, QPointF(160, 500));
    EXPECT_FALSE(second->panel.isNull());
    EXPECT_EQ(nav->topViewController(), second);

    // Answered, the panel goes, and the next Escape is the back button's.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("确定"))));
    EXPECT_EQ(second->picked, QList<long>{0});
    ui.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(ui.pumpUntil([&] { return nav->topViewController() == screen; }));
}

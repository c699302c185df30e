/*
 * Tests how views are shown to screen readers through QAccessible and how the keyboard focus ring
 * moves. The fixture puts KindsScreen under a navigation controller in a shown window and pumps
 * events with UIDriver. AccessibilityProbe walks the accessible tree to find nodes by name and
 * role, press them and audit them. KindsScreen writes each control's callback into heard, so a
 * test can compare what a reader's action or a key press ran with what a tap would run. The tests
 * cover names, roles and values, actions, text entry, Tab and arrow order, alerts taking the
 * focus, and change events that are sent only while a listener is set.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/KeyboardFocus.h"
#include "Platform/UI/detail/ViewAccessible.h"
#include "Platform/UI/testing/AccessibilityProbe.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A screen with one of each kind of control, a list of stations and a view that takes taps and
// long presses of its own; it writes down what each of them did.
class KindsScreen : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    // Callbacks in the order they fired, e.g. "star", "typed 1", "row 3" (the row number is
    // 1-based).
    QStringList heard;
    // Set in viewDidLoad and null before it; tests read them only after the fixture's SetUp has
    // pumped.
    TableView* table = nullptr;
    TextField* field = nullptr;
    Button* star = nullptr;
    View* card = nullptr;

protected:
    // The controls sit in rows from the top (y 0, 34, 68, 102, 146). The Tab test expects the
    // focus to follow this reading order: the bar title, the label, the star to its right, the
    // field, then the reminder row.
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("线路详情"));
        view()->setBackgroundColor(Color::whiteColor());
        auto* label = new Label(QRectF(10, 0, 200, 30));
        label->setText(QStringLiteral("1路 开往 火车站"));
        view()->addSubview(label);
        star = new Button(QRectF(270, 0, 40, 30));
        // The button has an image and no title, so its accessible name, expected to be 收藏, has to
        // come from the picture.
        star->setImage(Image::named(QStringLiteral("btn_collection")));
        star->addAction(ControlEventTouchUpInside, [this](Control*) { heard << QStringLiteral("star"); });
        view()->addSubview(star);
        field = new TextField(QRectF(10, 34, 200, 30));
        field->setPlaceholder(QStringLiteral("输入线路"));
        // The entry records the field's current text, so inserting "1" through the reader gives
        // "typed 1".
        field->addAction(ControlEventEditingChanged,
                         [this](Control*) { heard << QStringLiteral("typed ") + field->text(); });
        view()->addSubview(field);
        // This label shares the switch's row (y 68). The first test expects the switch to be named
        // by it, 到站提醒.
        auto* remind = new Label(QRectF(10, 68, 100, 30));
        remind->setText(QStringLiteral("到站提醒"));
        view()->addSubview(remind);
        auto* toggle = new Switch(QRectF(250, 68, 0, 0));
        toggle->addAction(ControlEventValueChanged, [this](Control*) { heard << QStringLiteral("switched"); });
        view()->addSubview(toggle);
        // The card is a plain view holding a label. Because it carries a tap recognizer, it is
        // expected to read as a Button named by its label's text.
        card = new View(QRectF(10, 102, 300, 40));
        auto* cardText = new Label(QRectF(5, 0, 290, 40));
        cardText->setText(QStringLiteral("换乘方案"));
        card->addSubview(cardText);
        auto* tap = new TapGestureRecognizer();
        tap->addAction([this](GestureRecognizer*) { heard << QStringLiteral("card"); });
        card->addGestureRecognizer(tap);
        auto* hold = new LongPressGestureRecognizer();
        // The long-press action can run for more than one state. Only Began is recorded, so one
        // press gives exactly one "card menu".
        hold->addAction([this](GestureRecognizer* r) {
            if (r->state() == GestureRecognizer::State::Began)
                heard << QStringLiteral("card menu");
        });
        card->addGestureRecognizer(hold);
        view()->addSubview(card);
        // The table has 30 rows, more than fit in its 300 points, so walking the rows with the
        // arrow keys has to scroll.
        table = new TableView(QRectF(0, 146, 320, 300));
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

private:
    // Every section has 30 rows.
    int numberOfRowsInSection(TableView*, int) override { return 30; }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        // Cells are reused by the identifier "row". New cells use the Subtitle style, so both the
        // text label and the detail label exist.
        TableViewCell* cell = t->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("row"));
        // Rows are 0-based and the detail is row % 3. Row 0 reads 站1，0辆到达, row 1 站2，1辆到达, row 2
        // 站3，2辆到达 and row 12 站13，0辆到达.
        cell->textLabel()->setText(QStringLiteral("站%1").arg(path.row + 1));
        cell->detailTextLabel()->setText(QStringLiteral("%1辆到达").arg(path.row % 3));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        heard << QStringLiteral("row %1").arg(path.row + 1);
        // The row is deselected at once, after "row N" is recorded.
        t->deselectRowAtIndexPath(path, false);
    }
};

struct AccessibilityFixture : ::testing::Test {
    Window window;
    // Created in the member initializer and handed to the navigation controller in SetUp.
    KindsScreen* screen = new KindsScreen();
    NavigationController* nav = nullptr;
    std::unique_ptr<UIDriver> ui;
    void SetUp() override
    {
        // Order matters: the root controller is set, the window is shown, and only then is the
        // driver made. The final pump lets pending layout and events run before a test reads the
        // screen's members.
        nav = NavigationController::initWithRootViewController(screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        ui->pump();
    }
    // A fresh probe on each call sees the tree as it is now, for example the field renamed after
    // text is typed into it.
    AccessibilityProbe probe() { return AccessibilityProbe(&window); }
    KeyboardFocus* focus() { return KeyboardFocus::of(&window); }
    QString focusedName() { return probe().focusedName(); }
};

TEST_F(AccessibilityFixture, EveryKindOfViewSpeaksWithTheWordsItShows)
{
    struct Case {
        const char* name;
        QAccessible::Role role;
        const char* value;
    };
    // Each case gives a node's name and role and its expected Value text. The switch starts off,
    // so its value is 关.
    const Case cases[] = {
        {"线路详情", QAccessible::Heading, ""},            // the bar's title
        {"1路 开往 火车站", QAccessible::StaticText, ""},  // a label
        {"收藏", QAccessible::Button, ""},                 // an icon-only button, by its picture
        {"输入线路", QAccessible::EditableText, ""},       // an empty field, by its placeholder
        {"到站提醒", QAccessible::CheckBox, "关"},         // a switch, by the words on its line
        {"换乘方案", QAccessible::Button, ""},             // a view that takes taps, by its texts
        {"站1，0辆到达", QAccessible::ListItem, ""},       // a cell, its labels joined
        {"附近站点 火车站", QAccessible::Button, ""},      // a picture that takes taps, by its texts
    };
    // A bar drawn from a picture without a name of its own, with a text on it, that takes taps.
    auto* bar = new ImageView(QRectF(0, 450, 320, 45));
    bar->setImage(Image::named(QStringLiteral("bg_home_bottom")));
    // Enabling touches and adding a tap recognizer with no action is enough for the picture to be
    // expected as a Button, named by barText since the picture has no name of its own.
    bar->setUserInteractionEnabled(true);
    bar->addGestureRecognizer(new TapGestureRecognizer());
    auto* barText = new Label(QRectF(50, 10, 200, 25));
    barText->setText(QStringLiteral("附近站点 火车站"));
    bar->addSubview(barText);
    screen->view()->addSubview(bar);
    const AccessibilityProbe p = probe();
    // Each node is looked up by name and role. Its role and value are then compared again, and it
    // must not be invisible.
    for (const Case& c : cases) {
        QAccessibleInterface* node = p.find(QString::fromUtf8(c.name), c.role);
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(node->role(), c.role) << c.name;
        EXPECT_EQ(node->text(QAccessible::Value), QString::fromUtf8(c.value)) << c.name;
        EXPECT_FALSE(node->state().invisible) << c.name;
    }
    // Rows sit in their list, and the list in the window; every node's parent lists it.
    QAccessibleInterface* row = p.find(QStringLiteral("站2，1辆到达"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->parent()->role(), QAccessible::List);
    const QList<QAccessibleInterface*> all = p.nodes();
    // The first node is the root, which has no parent, so it is skipped.
    for (QAccessibleInterface* node : all.mid(1)) {
        QAccessibleInterface* parent = node->parent();
        ASSERT_TRUE(parent);
        // A non-negative index means the parent lists this node among its children.
        EXPECT_GE(parent->indexOfChild(node), 0) << AccessibilityProbe::describe(node).toStdString();
    }
    // The audit collects problems as strings; on failure they are printed one per line.
    const AccessibilityProbe::Audit audit = p.audit();
    EXPECT_TRUE(audit.problems.isEmpty()) << audit.problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibilityFixture, AScreenReadersPressRunsWhatATapRuns)
{
    const AccessibilityProbe p = probe();
    // Covered by a view that takes no touches of its own, the card still gets its own press.
    auto* cover = new View(QRectF(0, 100, 320, 50));
    screen->view()->addSubview(cover);
    // The presses run in the same order as the entries expected in heard below.
    EXPECT_TRUE(AccessibilityProbe::press(p.find(QStringLiteral("收藏"))));
    EXPECT_TRUE(AccessibilityProbe::press(p.find(QStringLiteral("到站提醒"), QAccessible::CheckBox)));
    EXPECT_TRUE(AccessibilityProbe::press(p.find(QStringLiteral("换乘方案"))));
    EXPECT_TRUE(AccessibilityProbe::showMenu(p.find(QStringLiteral("换乘方案"))));
    EXPECT_TRUE(AccessibilityProbe::press(p.find(QStringLiteral("站3，2辆到达"))));
    // Pumping lets any callbacks that are delivered later run before heard is compared.
    ui->pump();
    EXPECT_EQ(screen->heard,
              (QStringList{QStringLiteral("star"), QStringLiteral("switched"), QStringLiteral("card"),
                           QStringLiteral("card menu"), QStringLiteral("row 3")}));
    // One press turns the switch on, so its value reads 开 and its checked state is set.
    EXPECT_EQ(p.find(QStringLiteral("到站提醒"), QAccessible::CheckBox)->text(QAccessible::Value),
              QStringLiteral("开"));
    EXPECT_TRUE(p.find(QStringLiteral("到站提醒"), QAccessible::CheckBox)->state().checked);
    // A label says nothing it can do; text it has.
    QAccessibleInterface* label = p.find(QStringLiteral("1路 开往 火车站"));
    EXPECT_FALSE(AccessibilityProbe::hasAction(label, QAccessibleActionInterface::pressAction()));
    ASSERT_TRUE(label->textInterface());
    // Characters 0 to 2 of the label's text are "1路".
    EXPECT_EQ(label->textInterface()->text(0, 2), QStringLiteral("1路"));
}

TEST_F(AccessibilityFixture, AFieldTakesTextFromTheReaderAsIfTyped)
{
    QAccessibleInterface* node = probe().find(QStringLiteral("输入线路"));
    ASSERT_TRUE(node && node->editableTextInterface());
    // Inserting at 0 into the empty field goes through as typing: the text changes and
    // EditingChanged fires.
    node->editableTextInterface()->insertText(0, QStringLiteral("1"));
    ui->pump();
    EXPECT_EQ(screen->field->text(), QStringLiteral("1"));
    EXPECT_TRUE(screen->heard.contains(QStringLiteral("typed 1")));
    // Now it is named by its text.
    EXPECT_TRUE(probe().find(QStringLiteral("1"), QAccessible::EditableText));
}

TEST_F(AccessibilityFixture, TabMovesARingInReadingOrderAndReturnTaps)
{
    EXPECT_FALSE(focus()->isRingShown());  // no ring until a key is used
    QStringList order;
    // Six Tabs are pressed, but only the first five names are compared.
    for (int i = 0; i < 6; ++i) {
        ui->pressKey(Qt::Key_Tab);
        order << focusedName();
    }
    // The bar's title, then the screen from the top left; the field takes the keys typed.
    EXPECT_EQ(order.mid(0, 5),
              (QStringList{QStringLiteral("线路详情"), QStringLiteral("1路 开往 火车站"), QStringLiteral("收藏"),
                           QStringLiteral("输入线路"), QStringLiteral("到站提醒")}));
    EXPECT_TRUE(focus()->isRingShown());
    // From the sixth stop, two Backtabs land on 到站提醒 and then on 输入线路.
    ui->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ui->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("输入线路"));
    // Focusing the field makes it first responder, so the typed "8" goes into it.
    EXPECT_TRUE(screen->field->isFirstResponder());
    ui->typeText(QStringLiteral("8"));
    EXPECT_EQ(screen->field->text(), QStringLiteral("8"));
    ui->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("收藏"));
    // Moving the focus away from the field ends its first-responder state.
    EXPECT_FALSE(screen->field->isFirstResponder());
    ui->pressKey(Qt::Key_Return);
    ui->pressKey(Qt::Key_Space);
    // Return and Space each press the focused button, giving two "star" entries.
    EXPECT_EQ(screen->heard.count(QStringLiteral("star")), 2);
    // The ring is where the focus is, and a touch puts it away until the next key.
    EXPECT_EQ(focus()->ringFrame(), UIDriver::frameInWindow(screen->star));
    // A touch hides the ring and empties its frame until the next key is pressed.
    ui->tap(screen->card);
    EXPECT_FALSE(focus()->isRingShown());
    EXPECT_TRUE(focus()->ringFrame().isEmpty());
}

TEST_F(AccessibilityFixture, ArrowsWalkAListBeyondWhatShowsAndPagesScroll)
{
    TableView* table = screen->table;
    ASSERT_TRUE(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    KeyboardFocus::focusNode(&window, table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)), true);
    // Twelve Downs from row 0 reach row 12, named 站13，0辆到达 because 12 % 3 is 0.
    for (int i = 0; i < 12; ++i)
        ui->pressKey(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("站13，0辆到达"));
    // The row is scrolled into sight, ring and all.
    const QRectF row = focus()->ringFrame();
    EXPECT_GE(row.top(), UIDriver::frameInWindow(table).top());
    // The 0.5 allows for rounding at the table's bottom edge.
    EXPECT_LE(row.bottom(), UIDriver::frameInWindow(table).bottom() + 0.5);
    ui->pressKey(Qt::Key_Up);
    // Up goes to row 11, 站12，2辆到达 because 11 % 3 is 2. Return then records "row 12".
    EXPECT_EQ(focusedName(), QStringLiteral("站12，2辆到达"));
    ui->pressKey(Qt::Key_Return);
    EXPECT_TRUE(screen->heard.contains(QStringLiteral("row 12")));
    const double before = table->contentOffset().y();
    ui->pressKey(Qt::Key_PageDown);
    // PageDown must scroll the content by more than 100 points.
    EXPECT_GT(table->contentOffset().y(), before + 100);
}

TEST_F(AccessibilityFixture, AnAlertTakesTheFocusAndReturnAnswersIt)
{
    ui->pressKey(Qt::Key_Tab);
    // After one Tab the focus is on the first stop; its name is kept to check the focus comes back
    // after the alert.
    const QString before = focusedName();
    QStringList answered;
    struct Listener : QObject, AlertViewDelegate {
        QStringList* answers = nullptr;
        // Each button index is recorded as a string.
        void alertViewClickedButtonAtIndex(AlertView*, int index) override { answers->append(QString::number(index)); }
    } listener;
    listener.answers = &answered;
    // 取消 is the cancel button at index 0, and 知道了 is at index 1.
    AlertView::initWithTitle(QStringLiteral("到站提醒"), QStringLiteral("火车站 就要到了"), &listener,
                             QStringLiteral("取消"), {QStringLiteral("知道了")})
        ->show();
    ui->pump(20);
    const AccessibilityProbe p = probe();
    // While it shows, the alert is all there is to read.
    QAccessibleInterface* dialog = p.find(QStringLiteral("到站提醒"), QAccessible::AlertMessage);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text(QAccessible::Description), QStringLiteral("火车站 就要到了"));
    // The screen's own label is not in the tree while the alert shows.
    EXPECT_FALSE(p.find(QStringLiteral("1路 开往 火车站")));
    // The focus starts on the cancel button. Right moves it to 知道了, and Return answers with index
    // 1.
    EXPECT_EQ(focusedName(), QStringLiteral("取消"));
    ui->pressKey(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("知道了"));
    ui->pressKey(Qt::Key_Return);
    ui->pump(50);
    EXPECT_EQ(answered, QStringList{QStringLiteral("1")});
    // The focus goes back where it was.
    ui->pressKey(Qt::Key_Tab);
    // Tab followed by Backtab ends on the name saved before the alert, showing the focus was
    // restored.
    ui->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), before);
}

TEST_F(AccessibilityFixture, ChangedTextIsToldOnlyWhileAReaderListens)
{
    QList<QAccessible::Event> told;
    auto* label = new Label(QRectF(10, 450, 200, 20));
    label->setText(QStringLiteral("最近一辆：暂无信息"));
    screen->view()->addSubview(label);
    ASSERT_FALSE(Accessibility::isActive());  // nobody listens: nothing is made for it
    // This change happens before any listener is set, so no event is made for it.
    label->setText(QStringLiteral("最近一辆：距离2站"));
    // The listener records each event's type.
    ViewAccessible::setListener([&told](QAccessibleEvent* event) { told.append(event->type()); });
    // The first new text gives one NameChanged. Setting the same text again gives nothing.
    label->setText(QStringLiteral("最近一辆：距离1站"));
    label->setText(QStringLiteral("最近一辆：距离1站"));  // the same words: nothing new
    // An alert is shown to the reader at once.
    AlertView::initWithTitle(QStringLiteral("到站提醒"), QStringLiteral("火车站 就要到了"), nullptr,
                             QStringLiteral("确定"))
        ->show();
    // The listener is cleared so it does not outlive the test.
    ViewAccessible::setListener(nullptr);
    // Exactly two events: one name change, then the alert.
    EXPECT_EQ(told, (QList<QAccessible::Event>{QAccessible::NameChanged, QAccessible::Alert}));
}

}  // namespace

#include <gtest/gtest.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextFieldDelegate.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/AccessibilityProbe.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A search screen as the app has them: a field that has the keys from the start and puts the
// keyboard away on its return key, a button beside it, and the suggestions for the typed text
// in a list below.
class SuggestScreen : public ViewController,
                      private TableViewDataSource,
                      private TableViewDelegate,
                      private TextFieldDelegate {
public:
    QStringList heard;
    TextField* field = nullptr;
    TableView* table = nullptr;

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::whiteColor());
        field = new TextField(QRectF(10, 4, 220, 30));
        field->setPlaceholder(QStringLiteral("输入站名"));
        field->setDelegate(this);
        field->addAction(ControlEventEditingChanged, [this](Control*) { table->reloadData(); });
        view()->addSubview(field);
        auto* search = new Button(QRectF(240, 4, 70, 30));
        search->setTitle(QStringLiteral("搜索"));
        search->addAction(ControlEventTouchUpInside, [this](Control*) { heard << QStringLiteral("search"); });
        view()->addSubview(search);
        table = new TableView(QRectF(0, 40, 320, 400));
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
    void viewDidAppear(bool animated) override
    {
        ViewController::viewDidAppear(animated);
        field->becomeFirstResponder();
    }

private:
    int numberOfRowsInSection(TableView*, int) override { return field->text().isEmpty() ? 0 : 5; }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        TableViewCell* cell = t->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("%1站%2").arg(field->text()).arg(path.row + 1));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override
    {
        heard << QStringLiteral("row %1").arg(path.row + 1);
    }
    bool textFieldShouldReturn(TextField* f) override
    {
        heard << QStringLiteral("return");
        f->resignFirstResponder();
        return true;
    }
};

struct KeyboardFocusTest : ::testing::Test {
    Window window;
    SuggestScreen* screen = new SuggestScreen();
    std::unique_ptr<UIDriver> ui;
    void SetUp() override
    {
        window.setRootViewController(NavigationController::initWithRootViewController(screen));
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        ui->pump();
    }
    QString focusedName() { return AccessibilityProbe(&window).focusedName(); }
};

// The return key typed into a field is the field's: the field answers it, and the key does not
// go on to tap the field it came from (which would take the keys back for it).
TEST_F(KeyboardFocusTest, ReturnTypedIntoAFieldIsTheFieldsOwn)
{
    ui->pressKey(Qt::Key_Tab);
    ui->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), QStringLiteral("输入站名"));
    ui->typeText(QStringLiteral("东"));
    ui->pressKey(Qt::Key_Return);
    EXPECT_EQ(screen->heard, QStringList{QStringLiteral("return")});
    EXPECT_FALSE(screen->field->isFirstResponder());
}

// The field has the keys from the start (its screen gave them): Down goes from it into the
// suggestions, past the button beside it, and Return takes the row the ring is on.
TEST_F(KeyboardFocusTest, DownFromTheFieldTypedInGoesToItsSuggestions)
{
    ASSERT_TRUE(screen->field->isFirstResponder());
    ui->typeText(QStringLiteral("东"));
    ui->pressKey(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("东站1"));
    EXPECT_FALSE(screen->field->isFirstResponder());
    ui->pressKey(Qt::Key_Down);
    ui->pressKey(Qt::Key_Return);
    EXPECT_EQ(screen->heard, QStringList{QStringLiteral("row 2")});
}

// Shift+Tab from the first element, a field being typed in, goes round to the screen's last
// element. The keyboard drawn while the field types is no stop on the way: going onto one of
// its keys ended the typing, the keys went away with the keyboard and the focus was nowhere.
TEST_F(KeyboardFocusTest, ShiftTabFromATypingFieldGoesRoundToTheScreensLastElement)
{
    ASSERT_TRUE(screen->field->isFirstResponder());
    ui->typeText(QStringLiteral("东"));
    ui->pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("东站5"));
}

}  // namespace

/*
 * Checks the search bar through a test UI driver: where it sits, which delegate calls it makes and
 * in what order, its cancel and clear buttons, its background and icon, and how it fits as a
 * navigation bar title view. SearchScreen records each delegate call as a string in heard, lets a
 * test refuse editing through mayBegin, and in viewDidLoad places the bar where a navigation bar
 * would be, with a table filling the rest. The fixture pushes that screen above a plain root; the
 * bar exists only after viewDidLoad, which the fixture tests reach through show. Two gallery tests
 * save pictures of the bar alone and of the bar under a tinted navigation bar.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A search screen as the search inputs build it: the navigation bar hidden, the search bar in
// its place and a list below.
class SearchScreen : public ViewController, public SearchBarDelegate, private TableViewDataSource {
public:
    // Null until viewDidLoad runs.
    SearchBar* bar = nullptr;
    TableView* table = nullptr;
    // Delegate calls in order, such as "should begin", "begin", "change <text>", "search <text>",
    // "cancel" and "end"; tests clear it before the step they check.
    QStringList heard;
    // Answer given by searchBarShouldBeginEditing; false must keep the bar from becoming first
    // responder and from sending begin.
    bool mayBegin = true;
    QStringList rows{"K1  开往火车站", "22路  开往东湖公园", "7路  开往嵘洲大学", "106路  开往汽车南站"};

    bool searchBarShouldBeginEditing(SearchBar*) override
    {
        heard.append(QStringLiteral("should begin"));
        // The question is logged even when the answer is no, so a refused tap still shows up in
        // heard.
        return mayBegin;
    }
    void searchBarTextDidBeginEditing(SearchBar*) override { heard.append(QStringLiteral("begin")); }
    void searchBarTextDidEndEditing(SearchBar*) override { heard.append(QStringLiteral("end")); }
    // Called once per typed character with the whole text so far, so typing K1 gives "change K"
    // and then "change K1"; the clear button sends it with empty text.
    void searchBarTextDidChange(SearchBar*, const QString& text) override { heard.append("change " + text); }
    void searchBarSearchButtonClicked(SearchBar* b) override { heard.append("search " + b->text()); }
    void searchBarCancelButtonClicked(SearchBar*) override { heard.append(QStringLiteral("cancel")); }

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Color::whiteColor());
        // Takes the navigation bar's place at the view's width; with a 320-point view the bar
        // spans window y 20 to 64.
        bar = new SearchBar(SearchBar::frameInPlaceOfNavigationBar(view()->width()));
        bar->setPlaceholder(QStringLiteral("输入线路名称"));
        bar->setDelegate(this);
        view()->addSubview(bar);
        // Starts at the bar's bottom and takes the remaining height, so with the navigation bar
        // hidden the list begins at window y 64.
        table = new TableView(
            QRectF(0, bar->frame().bottom(), view()->width(), view()->height() - bar->frame().bottom()));
        table->setDataSource(this);
        view()->addSubview(table);
    }
    // Hiding the navigation bar as the screen is about to appear leaves its place to the search
    // bar.
    void viewWillAppear(bool) override { navigationController()->setNavigationBarHidden(true); }

private:
    int numberOfRowsInSection(TableView*, int) override { return static_cast<int>(rows.size()); }
    QString titleForHeaderInSection(TableView*, int) override { return QStringLiteral("历史记录"); }
    // Reuses a "Cell" cell when the table offers one, otherwise builds a Default-style cell.
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        TableViewCell* cell = t->dequeueReusableCellWithIdentifier(QStringLiteral("Cell"));
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("Cell"));
        cell->textLabel()->setText(rows.value(path.row));
        cell->textLabel()->setFont(Font::systemFontOfSize(16));
        return cell;
    }
};

struct SearchBarFixture : ::testing::Test {
    Window window;
    // Made with the fixture but added to the window only by show; the one test that never shows it
    // deletes it itself.
    SearchScreen* screen = new SearchScreen();
    NavigationController* nav = nullptr;

    void SetUp() override
    {
        // A plain root, so show pushes the search screen as the second screen on the stack.
        nav = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(nav);
    }
    void show(UIDriver& ui)
    {
        // Pushed without animation; one pump lets the screen load and appear, so the bar, the
        // table and the hidden navigation bar are in place.
        nav->pushViewController(screen, false);
        ui.pump();
    }
};

}  // namespace

TEST_F(SearchBarFixture, standsWhereTheNavigationBarStandsAndReportsEditing)
{
    UIDriver ui(&window);
    show(ui);
    SearchBar* bar = screen->bar;
    // The search bar sits below the 20-point status area, 44 high, with the list starting right
    // under it at 64.
    EXPECT_EQ(UIDriver::frameInWindow(bar), QRectF(0, 20, 320, 44));
    EXPECT_EQ(UIDriver::frameInWindow(screen->table).top(), 64);
    EXPECT_EQ(bar->searchIconView()->size(), QSizeF(15, 15));
    // Search is the default return key.
    EXPECT_EQ(bar->returnKeyType(), ReturnKeyType::Search);

    // Changed before editing starts; the keyboard shows the new return key once the field takes
    // focus.
    bar->setReturnKeyType(ReturnKeyType::Done);
    ASSERT_TRUE(ui.tap(bar->searchField()));
    EXPECT_TRUE(bar->isFirstResponder());
    EXPECT_TRUE(Keyboard::instance()->isVisible());
    EXPECT_EQ(Keyboard::instance()->returnKeyType(), ReturnKeyType::Done);
    ui.typeText(QStringLiteral("K1"));
    // Return reports a search click even with the Done key.
    ui.pressReturn();
    // should begin comes before begin, then one change per typed character, then the search.
    EXPECT_EQ(screen->heard, (QStringList{"should begin", "begin", "change K", "change K1", "search K1"}));
    EXPECT_EQ(UIDriver::textOf(bar), QStringLiteral("K1"));

    // Setting the text in code is not a change of the rider's.
    screen->heard.clear();
    bar->setText(QString());
    // Resigning sends only end; the keyboard goes away over later pumps, so pumpUntil waits for it
    // to report hidden.
    bar->resignFirstResponder();
    ui.pumpUntil([&] { return !Keyboard::instance()->isVisible(); });
    EXPECT_EQ(screen->heard, QStringList{"end"});
    EXPECT_FALSE(Keyboard::instance()->isVisible());
}

TEST_F(SearchBarFixture, cancelButtonShowsRetitlesAndStaysUsableWithoutTheKeyboard)
{
    UIDriver ui(&window);
    show(ui);
    SearchBar* bar = screen->bar;
    // No cancel text is on screen before the button is asked for.
    EXPECT_EQ(ui.findByText(QStringLiteral("取消")), nullptr);
    // The field width before the cancel button, used to check that the field shrinks for the
    // button and later gets the width back.
    const double fieldWidth = bar->searchField()->width();

    bar->setShowsCancelButton(true, true);
    ui.pump();
    ASSERT_NE(ui.findByText(QStringLiteral("取消")), nullptr);
    EXPECT_LT(bar->searchField()->width(), fieldWidth);
    int ownTaps = 0;
    // A new title and an extra action: one tap below must run both the test's action and the
    // delegate's cancel call.
    bar->cancelButton()->setTitle(QStringLiteral("返回"));
    bar->cancelButton()->addAction(ControlEventTouchUpInside, [&](Control*) { ++ownTaps; });

    // The field takes focus and then drops it, so the tap below tests the cancel button with no
    // keyboard up.
    ASSERT_TRUE(ui.tap(bar->searchField()));
    bar->resignFirstResponder();
    ui.pumpUntil([&] { return !Keyboard::instance()->isVisible(); });
    screen->heard.clear();
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("返回"))));
    EXPECT_EQ(screen->heard, QStringList{"cancel"});
    EXPECT_EQ(ownTaps, 1);

    // Hiding the button removes its text from the screen and gives the field its earlier width
    // back.
    bar->setShowsCancelButton(false);
    ui.pump();
    EXPECT_EQ(ui.findByText(QStringLiteral("返回")), nullptr);
    EXPECT_EQ(bar->searchField()->width(), fieldWidth);
}

// A tap on the ⊗ the field draws once it holds text empties it as deleting the text would.
TEST_F(SearchBarFixture, theClearButtonEmptiesTheTextAsAChangeOfTheRiders)
{
    UIDriver ui(&window);
    show(ui);
    TextField* field = screen->bar->searchField();
    ASSERT_TRUE(ui.tap(field));
    // No clear button while the field is empty.
    EXPECT_TRUE(field->clearButtonFrame().isEmpty());
    ui.typeText(QStringLiteral("K1"));
    const QRectF cross = field->clearButtonFrame();
    ASSERT_FALSE(cross.isEmpty());
    // The clear button frame lies in the field's own coordinates, so adding the field's window
    // top-left to its center gives the window point to tap.
    EXPECT_TRUE(field->bounds().contains(cross));
    screen->heard.clear();
    ASSERT_TRUE(ui.tapAt(UIDriver::frameInWindow(field).topLeft() + cross.center()));
    // The clear is reported as a change to empty text, while the field keeps focus and the cross
    // goes away again.
    EXPECT_EQ(screen->heard, QStringList{"change "});
    EXPECT_EQ(screen->bar->text(), QString());
    EXPECT_TRUE(screen->bar->isFirstResponder());
    EXPECT_TRUE(field->clearButtonFrame().isEmpty());
    screen->bar->resignFirstResponder();
    ui.pump();
}

TEST_F(SearchBarFixture, backgroundIconAndRefusedBeginning)
{
    UIDriver ui(&window);
    show(ui);
    SearchBar* bar = screen->bar;
    const QPointF corner(2, 22);  // inside the bar, outside its field
    // With the background shown, the pixel at (2, 22) is not white; once the background is hidden,
    // the white screen view shows through.
    EXPECT_NE(ui.snapshot(nullptr, 1).pixelColor(corner.toPoint()), QColor(Qt::white));
    bar->setShowsBackground(false);
    ui.pump();
    EXPECT_EQ(ui.snapshot(nullptr, 1).pixelColor(corner.toPoint()), QColor(Qt::white));

    // A new icon image keeps the 15 by 15 icon size.
    bar->setSearchIcon(Image::named(QStringLiteral("icon_weather_n")));
    EXPECT_EQ(UIDriver::imageNameOf(bar->searchIconView()), QStringLiteral("icon_weather_n"));
    EXPECT_EQ(bar->searchIconView()->size(), QSizeF(15, 15));

    // With beginning refused, the tap's result is not asserted; after pump(20) the bar is still
    // not first responder and begin was never heard.
    screen->mayBegin = false;
    ui.tap(bar->searchField());
    ui.pump(20);
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_FALSE(screen->heard.contains(QStringLiteral("begin")));
}

TEST_F(SearchBarFixture, fitsIntoANavigationBarAsTitleView)
{
    delete screen;  // this case pushes a screen of its own
    UIDriver ui(&window);
    auto* inBar = new ViewController();
    // 240 points wide, narrower than the navigation bar, and placed as the title view.
    auto* bar = new SearchBar(QRectF(0, 0, 240, 44));
    bar->setShowsBackground(false);
    inBar->navigationItem()->setTitleView(bar);
    nav->pushViewController(inBar, false);
    ui.pump();
    const QRectF f = UIDriver::frameInWindow(bar);
    // The title view takes the navigation bar's band from 20 to 64, and its field still accepts
    // focus.
    EXPECT_EQ(f.top(), 20);
    EXPECT_EQ(f.bottom(), 64);
    ASSERT_TRUE(ui.tap(bar->searchField()));
    EXPECT_TRUE(bar->isFirstResponder());
    bar->resignFirstResponder();
    ui.pump();
}

TEST(GallerySearchBar, Picture)
{
    Window window;
    // Made the root rather than pushed; screen->bar is used below with no pump, so the view must
    // already be loaded by then, because bar is set only in viewDidLoad.
    auto* screen = new SearchScreen();
    window.setRootViewController(NavigationController::initWithRootViewController(screen));
    UIDriver ui(&window);
    screen->bar->setShowsBackground(false);
    screen->bar->setShowsCancelButton(true);
    screen->bar->cancelButton()->setTitle(QStringLiteral("返回"));
    // Typing K1 while focused puts text, and with it the clear button, into the picture.
    ui.tap(screen->bar->searchField());
    ui.typeText(QStringLiteral("K1"));
    ui.saveScreenshot(QStringLiteral("search_bar"));
    screen->bar->resignFirstResponder();
    ui.pump();
}

TEST(GallerySearchBar, InNavigationBar)
{
    Window window;
    auto* nav = NavigationController::initWithRootViewController(new ViewController());
    nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
    window.setRootViewController(nav);
    UIDriver ui(&window);
    // The city chooser's way: the bar below a blue navigation bar until the rider starts a search.
    auto* chooser = new ViewController();
    chooser->setTitle(QStringLiteral("城市选择"));
    // Added at the top of the chooser's own view, not as a title view, so it sits under the
    // navigation bar.
    auto* bar = new SearchBar(QRectF(0, 0, 320, 44));
    bar->setPlaceholder(QStringLiteral("输入城市名或拼音"));
    chooser->view()->addSubview(bar);
    // Four sections with 1, 2, 4 and 2 rows; each header title is the first element of its pair.
    struct Cities : TableViewDataSource {
        QList<QPair<QString, QStringList>> sections{
            {QStringLiteral("定位城市"), {QStringLiteral("嵘洲")}},
            {QStringLiteral("A"), {QStringLiteral("安庆"), QStringLiteral("鞍山")}},
            {QStringLiteral("B"),
             {QStringLiteral("北京"), QStringLiteral("保定"), QStringLiteral("包头"), QStringLiteral("蚌埠")}},
            {QStringLiteral("C"), {QStringLiteral("常州"), QStringLiteral("成都")}}};
        int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(sections.size()); }
        int numberOfRowsInSection(TableView*, int s) override { return static_cast<int>(sections[s].second.size()); }
        QString titleForHeaderInSection(TableView*, int s) override { return sections[s].first; }
        TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& p) override
        {
            // Builds a new cell for every row, with no reuse.
            auto* cell = new TableViewCell();
            cell->textLabel()->setText(sections[p.section].second[p.row]);
            return cell;
        }
    };
    // Static, so it is not destroyed before window, which is declared earlier and would otherwise
    // outlive it while the table still holds its address.
    static Cities cities;
    // Starts at 44, directly under the search bar inside the chooser's view.
    auto* list = new TableView(QRectF(0, 44, 320, 504 - 44));
    list->setDataSource(&cities);
    chooser->view()->addSubview(list);
    nav->pushViewController(chooser, false);
    ui.pump();
    // The chooser's view begins below the 20-point status area and the 44-point navigation bar, so
    // the bar's top lands at window y 64.
    EXPECT_EQ(UIDriver::frameInWindow(bar).top(), 64);
    ui.saveScreenshot(QStringLiteral("search_bar_under_navigation_bar"));
}

/*
 * Checks the settings screens: the overview of stored values, the choice lists that store a
 * setting, the switches of the second section, and the value label's frame. A fixture puts a
 * navigation stack over a blank root in a fresh app home; each test pushes a screen, pumps the UI,
 * taps through UIDriver and reads UserDefaults and the screens' data. valueOfRow reads the shown
 * value of a first-section row.
 */
#include <gtest/gtest.h>

#include "Classes/Bus/Bus2StationSettingDetailViewController.h"
#include "Classes/Bus/Bus2StationSettingViewController.h"
#include "Classes/Services/SettingViewController.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

class SettingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nav = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(nav);
    }

    // Returns the text of the label tagged 301 in a first-section cell, or an empty string when
    // either the cell or that label is absent.
    QString valueOfRow(TableView* table, int row)
    {
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
        auto* label = cell ? dynamic_cast<Label*>(cell->contentView()->viewWithTag(301)) : nullptr;
        return label ? label->text() : QString();
    }

    TestSupport::ScopedAppHome home;
    Window window;
    UIDriver ui{&window};
    NavigationController* nav = nullptr;
};

TEST_F(SettingScreenTest, ShowsTheStoredValuesAndAChoiceShowsOnReturn)
{
    // An out-of-list value for "notify" still leaves the last row showing the expected text in the
    // list below.
    UserDefaults::standard().setInteger(QStringLiteral("notify"), 7);
    auto* settings = new SettingViewController();
    nav->pushViewController(settings, false);
    ui.pump(20);
    TableView* table = settings->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    // The four first-section values on a fresh install with only that stored number.
    const QStringList fresh{QStringLiteral("5秒"), QStringLiteral("系统提示音"), QStringLiteral("提前1站"),
                            QStringLiteral("0米")};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(valueOfRow(table, row), fresh[row]) << row;

    // The refresh row opens its list; a tap stores the row at once; back shows it.
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("刷新频率"))));
    // Tapping the refresh row pushes its choice list, which starts ticked at index 0.
    auto* choice = dynamic_cast<Bus2StationSettingDetailViewController*>(nav->topViewController());
    ASSERT_NE(choice, nullptr);
    ui.pump(20);
    EXPECT_EQ(choice->currentIndex(), 0);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("30秒"))));
    // A tap stores the index at once, with no confirm step: "30秒" is the third entry, index 2.
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("refresh_time")), 2);
    EXPECT_EQ(choice->currentIndex(), 2);
    nav->popViewControllerAnimated(false);
    ui.pump(20);
    // Returning to the settings screen refreshes the row from the stored value.
    EXPECT_EQ(valueOfRow(table, 0), QStringLiteral("30秒"));
}

TEST_F(SettingScreenTest, TappingTheTickedRowStoresNothing)
{
    // Setting index 3 is the distance list, kept under "notify".
    auto* choice = Bus2StationSettingDetailViewController::initWithSettingIndex(3);
    nav->pushViewController(choice, false);
    ui.pump(20);
    EXPECT_EQ(choice->data(), (QStringList{"100米内", "300米内", "500米内"}));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("100米内"))));
    // The first row is already ticked when nothing is stored, so tapping it writes no key at all.
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("notify")).isValid());
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("500米内"))));
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("notify")), 2);
}

TEST_F(SettingScreenTest, OverviewFollowsTheChoiceLists)
{
    // With "mode" stored as 12, the overview's second row reads the expected text; choosing
    // another row in its list and returning updates it.
    UserDefaults::standard().setInteger(QStringLiteral("mode"), 12);
    auto* overview = new Bus2StationSettingViewController();
    nav->pushViewController(overview, false);
    ui.pump(20);
    EXPECT_EQ(overview->data().value(1), (QStringList{"5秒", "静音", "提前1站", "100米"}));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("提醒方式"))));
    ui.pump(20);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("振动"))));
    nav->popViewControllerAnimated(false);
    ui.pump(20);
    EXPECT_EQ(overview->data().value(1).value(1), QStringLiteral("振动"));
}

TEST_F(SettingScreenTest, TheSwitchesStoreAndThePlanAsksFirst)
{
    auto* settings = new SettingViewController();
    nav->pushViewController(settings, false);
    ui.pump(20);
    // The second section is filled only by its filler, which nothing calls.
    settings->setUpOtherData();
    settings->tableView()->reloadData();
    ui.pump(20);
    // Finds the switch in a second-section row whose tag equals the row number, or null when the
    // cell or switch is missing.
    const auto toggle = [&](int row) {
        TableViewCell* cell = settings->tableView()->cellForRowAtIndexPath(IndexPath{1, row});
        for (View* child : cell ? cell->contentView()->subviews() : QList<View*>()) {
            if (auto* found = dynamic_cast<Switch*>(child); found && found->tag() == row)
                return found;
        }
        return static_cast<Switch*>(nullptr);
    };
    UserDefaults& defaults = UserDefaults::standard();

    // Data sync: stored as switched.
    ASSERT_NE(toggle(0), nullptr);
    ASSERT_TRUE(ui.tap(toggle(0)));
    // The first switch stores its new state under "wifi_on_off0" as soon as it is tapped.
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("wifi_on_off0")));

    // The plan: switched on, its text asks first and nothing is stored until the answer.
    ASSERT_TRUE(ui.tap(toggle(1)));
    // Switching the plan on shows a prompt first; the key stays absent until it is answered.
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("wifi_on_off1")).isValid());
    ASSERT_NE(ui.findByText(QStringLiteral("用户体验计划")), nullptr);
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("拒绝"))));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("wifi_on_off1")));
    // Refusing stores false, so the key now exists, and turns the switch back off.
    EXPECT_TRUE(defaults.objectForKey(QStringLiteral("wifi_on_off1")).isValid());
    EXPECT_FALSE(toggle(1)->isOn());
    ASSERT_TRUE(ui.tap(toggle(1)));
    ASSERT_TRUE(ui.tap(ui.findByText(QStringLiteral("同意"))));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("wifi_on_off1")));
    EXPECT_TRUE(toggle(1)->isOn());
    // Switched off, it is stored at once.
    ASSERT_TRUE(ui.tap(toggle(1)));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("wifi_on_off1")));
}

TEST_F(SettingScreenTest, TheChoiceListsFinishButtonStoresTheTickedRow)
{
    auto* choice = Bus2StationSettingDetailViewController::initWithSettingIndex(2);
    nav->pushViewController(choice, false);
    ui.pump(20);
    // The finish button exists only after setUpConfirmButton is called.
    EXPECT_TRUE(choice->navigationItem()->rightBarButtonItems().isEmpty());
    choice->setUpConfirmButton();
    const QList<BarButtonItem*> items = choice->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 1);
    ASSERT_TRUE(ui.tap(items.first()->customView()));
    // Nothing was ticked, so the stored index is 0, and the key is present rather than defaulted.
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("num")), 0);
    EXPECT_TRUE(UserDefaults::standard().objectForKey(QStringLiteral("num")).isValid());
}

TEST(SettingValueLabelTest, WidthByLanguage)
{
    // The label's right edge stays at 280 while its width depends on the language and text: 220 +
    // 60, 215 + 65 and 208 + 72 all end at 280.
    EXPECT_EQ(Bus2StationSettingViewController::valueLabelFrame(QStringLiteral("100米"), QStringLiteral("zh")),
              QRectF(220, 10, 60, 20));
    EXPECT_EQ(Bus2StationSettingViewController::valueLabelFrame(QStringLiteral("5s"), QStringLiteral("en")),
              QRectF(215, 10, 65, 20));
    EXPECT_EQ(Bus2StationSettingViewController::valueLabelFrame(QStringLiteral("Vibration"), QStringLiteral("en")),
              QRectF(208, 10, 72, 20));
}

}  // namespace

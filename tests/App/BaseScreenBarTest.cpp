/*
 * Checks the navigation-bar side of the base screen: barButtonImagesForKind maps each kind to its
 * normal and pressed images and a left flag, and setUpBarButtonWithType turns a kind and one or
 * two actions into left or right bar buttons. The fixture tests push screens through
 * BaseScreenFixture with animation, follow the lifecycle order in the shared log and tap buttons
 * with UIDriver. The title tests cover setTitleViewWithTitleText with its arrow image, the variant
 * without an icon, and the two-part setTitleViewWithButton, reading each button back by tag
 * through titleButton.
 */
#include <gtest/gtest.h>

#include "Classes/App/BarButtonKind.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/App/BaseScreenSupport.h"
#include "tests/support/TestSupport.h"

namespace {

struct BaseScreenBarTest : BaseScreenFixture {
    SampleScreen* push(const QString& name) { return pushScreen(name, true); }
    // Reads the left item's custom view as a Button, giving null when that side has no item or its
    // view is of another type.
    Button* leftButton(SampleScreen* screen)
    {
        BarButtonItem* item = screen->navigationItem()->leftBarButtonItem();
        return item ? dynamic_cast<Button*>(item->customView()) : nullptr;
    }
    // Collects each right item's custom view in the items' order; a non-button view becomes a null
    // entry rather than being dropped, so the count always matches the items.
    QList<Button*> rightButtons(SampleScreen* screen)
    {
        QList<Button*> out;
        for (BarButtonItem* item : screen->navigationItem()->rightBarButtonItems())
            out.append(dynamic_cast<Button*>(item->customView()));
        return out;
    }
};

TEST(BarButtonKindTest, ImagesAndSideOfEveryKind)
{
    struct Case {
        int kind;
        BarButtonImages images;
    };
    // The table covers kinds 0 to 18 plus -1; 14, 18 and -1 expect empty names with the left flag
    // unset, and 17 expects a normal image only.
    const Case cases[] = {
        {0, {"icon_more_n", "icon_more_p", true}},
        {1, {"barbutton_more_icon_normal.png", "barbutton_more_icon_selected.png", false}},
        {2, {"icon_back_n.png", "icon_back_p.png", true}},
        {3, {"icon_weather_n.png", "icon_weather_n.png", false}},
        {4, {"barbutton_pulldown_icon_normal.png", "barbutton_pulldown_icon_selected.png", false}},
        {5, {"barbutton_edit_icon_normal.png", "barbutton_edit_icon_selected.png", false}},
        {6, {"barbutton_add_icon_normal.png", "barbutton_add_icon_selected.png", false}},
        {7, {"barbutton_refresh_icon_normal.png", "barbutton_refresh_icon_selected.png", false}},
        {8, {"barbutton_finish_icon_normal.png", "barbutton_finish_icon_selected.png", false}},
        {9, {"barbutton_login_icon_normal.png", "barbutton_login_icon_selected.png", false}},
        {10, {"barbutton_share_icon_normal.png", "barbutton_share_icon_selected.png", false}},
        {11, {"barbutton_help_icon_normal.png", "barbutton_help_icon_selected.png", false}},
        {12, {"barbutton_map_icon_normal.png", "barbutton_map_icon_selected.png", false}},
        {13, {"barbutton_maplist_icon_normal.png", "barbutton_maplist_icon_selected.png", false}},
        {14, {"", "", false}},
        {15, {"icon_setting_n.png", "icon_setting_p.png", false}},
        {16, {"bg_search_n", "bg_search_p", false}},
        {17, {"icon_back_blue", "", true}},
        {18, {"", "", false}},
        {-1, {"", "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const BarButtonImages got = barButtonImagesForKind(c.kind);
        EXPECT_EQ(got.normal, c.images.normal);
        EXPECT_EQ(got.pressed, c.images.pressed);
        EXPECT_EQ(got.left, c.images.left);
        // An empty name stands for no image, so only non-empty names are looked up, and each of
        // those must load from the resources.
        if (!got.normal.isEmpty()) {
            EXPECT_FALSE(Image::named(got.normal).isNull());
        }
        if (!got.pressed.isEmpty()) {
            EXPECT_FALSE(Image::named(got.pressed).isNull());
        }
    }
}

TEST_F(BaseScreenBarTest, PushAndPopRunTheLifecycleInOrderWithTheBaseLook)
{
    UIDriver ui(&window);
    // The fixture has already shown A, so its three appearance entries come before anything from
    // B.
    EXPECT_EQ(log, (QStringList{"A:didLoad", "A:willAppear", "A:didAppear"}));
    log.clear();

    SampleScreen* b = push(QStringLiteral("B"));
    // B loads before A starts to disappear, and each did-callback comes only after both
    // will-callbacks.
    EXPECT_EQ(log, (QStringList{"B:didLoad", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(b->view()->backgroundColor(), Color::rgb(241, 241, 241));
    EXPECT_EQ(nav->navigationBar()->barTintColor().hexText(), QStringLiteral("#42b7ea"));
    // The bar's own back button is hidden, and the kind-2 custom left button stands in for it.
    EXPECT_TRUE(b->navigationItem()->hidesBackButton());
    EXPECT_FALSE(b->shouldAutorotate());

    // The back button is kind 2 and pops.
    Button* back = leftButton(b);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame().size(), QSizeF(26, 26));
    EXPECT_EQ(UIDriver::imageNameOf(back), QStringLiteral("icon_back_n"));
    EXPECT_EQ(back->imageForState(ControlStateHighlighted).name(), QStringLiteral("icon_back_p"));
    log.clear();
    ASSERT_TRUE(ui.tap(back));
    ASSERT_TRUE(ui.pumpUntil([&] { return log.contains("B:teardown"); }));
    // Popping mirrors pushing, with B's teardown last, after A's didAppear.
    EXPECT_EQ(log, (QStringList{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear", "B:teardown"}));
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>{root});
}

TEST_F(BaseScreenBarTest, KindsTwoFourteenAndSeventeen)
{
    UIDriver ui(&window);
    SampleScreen* b = push(QStringLiteral("B"));

    // 17: the blue arrow on the left, with no pressed image of its own.
    b->setUpBarButtonWithType(BarButtonKindBackBlue, &SampleScreen::refresh);
    Button* blue = leftButton(b);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->frame().size(), QSizeF(26, 26));
    EXPECT_EQ(UIDriver::imageNameOf(blue), QStringLiteral("icon_back_blue"));
    // With no pressed image in the table, the highlighted state shows the normal image.
    EXPECT_EQ(blue->imageForState(ControlStateHighlighted), blue->imageForState(ControlStateNormal));
    ASSERT_TRUE(ui.tap(blue));
    // The tap reaches the member-function action, which logs B:refresh.
    EXPECT_EQ(log.last(), QStringLiteral("B:refresh"));

    // 14 with one action: a right button without images, of no width.
    b->setUpBarButtonWithType(14, &SampleScreen::refresh);
    ASSERT_EQ(rightButtons(b).size(), 1);
    // Kind 14 with a single action has empty image names, so its button ends up with no width.
    EXPECT_EQ(rightButtons(b)[0]->frame().width(), 0);
    EXPECT_EQ(UIDriver::imageNameOf(rightButtons(b)[0]), QString());

    // 14 with two: settings rightmost, then the favourite button.
    b->setUpBarButtonWithType(14, &SampleScreen::setting, &SampleScreen::collect);
    const QList<Button*> right = rightButtons(b);
    ASSERT_EQ(right.size(), 2);
    EXPECT_EQ(UIDriver::imageNameOf(right[0]), QStringLiteral("icon_setting_n"));
    EXPECT_EQ(right[0]->imageForState(ControlStateHighlighted).name(), QStringLiteral("icon_setting_p"));
    EXPECT_EQ(right[1]->tag(), BaseViewController::kCollectButtonTag);
    // Rightmost means the larger window x: index 0, the settings button, lies to the right of the
    // favourite button.
    EXPECT_GT(UIDriver::frameInWindow(right[0]).x(), UIDriver::frameInWindow(right[1]).x());
    EXPECT_EQ(UIDriver::imageNameOf(right[1]), QStringLiteral("icon_collection_n"));
    // changeCollectImg switches the favourite button between its collected and plain images, in
    // either direction.
    b->changeCollectImg(true);
    EXPECT_EQ(UIDriver::imageNameOf(right[1]), QStringLiteral("icon_bus_collection_p"));
    b->changeCollectImg(false);
    EXPECT_EQ(UIDriver::imageNameOf(right[1]), QStringLiteral("icon_collection_n"));
    ASSERT_TRUE(ui.tap(right[0]));
    ASSERT_TRUE(ui.tap(right[1]));
    // Both taps reach their actions, and the last two log entries follow the tap order.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{"B:setting", "B:collect"}));

    // 14 with a missing action, or another kind with two, changes nothing.
    b->setUpBarButtonWithType(14, BaseViewController::BarAction(), [] {});
    b->setUpBarButtonWithType(
        6, [] {}, [] {});
    EXPECT_EQ(rightButtons(b), right);

    // Without an action the side's item goes: here the back button (kind 2), as the home does.
    b->setUpBarButtonWithType(BarButtonKindBack, nullptr);
    EXPECT_EQ(b->navigationItem()->leftBarButtonItem(), nullptr);
    // The bar's own back button must either not exist or be hidden, so nothing takes the place of
    // the removed custom one.
    EXPECT_TRUE(!nav->navigationBar()->backButton() || nav->navigationBar()->backButton()->isHidden());
    // Without an action the right items go as well, leaving the list empty.
    b->setUpBarButtonWithType(BarButtonKindRefresh, nullptr);
    EXPECT_TRUE(b->navigationItem()->rightBarButtonItems().isEmpty());
}

TEST_F(BaseScreenBarTest, TheTappableTitleAndItsArrow)
{
    UIDriver ui(&window);
    SampleScreen* b = push(QStringLiteral("B"));
    b->setTitleViewWithTitleText(QStringLiteral("1路"));
    Button* title = b->titleButton(BaseTitleClickableViewController::kTitleButtonTag);
    ASSERT_NE(title, nullptr);
    // A short title gives a 120-by-44 button whose centre sits at window x 160 within one point.
    EXPECT_EQ(title->frame().size(), QSizeF(120, 44));
    EXPECT_EQ(title->titleLabel()->font(), Font::boldSystemFontOfSize(18));
    EXPECT_EQ(title->titleColorForState(ControlStateHighlighted), Color::whiteColor());
    EXPECT_NEAR(UIDriver::frameInWindow(title).center().x(), 160, 1);
    auto* arrow = ui.find<ImageView>([&](ImageView* v) { return v->superview() == title && v != title->imageView(); });
    ASSERT_NE(arrow, nullptr);
    const double textWidth = Font::boldSystemFontOfSize(18).sizeOfText(QStringLiteral("1路")).width();
    // The 7-by-7 arrow sits half the text width past the button centre at x 60, at y 23.5; for
    // text 40 wide its x is 20 + 60 = 80.
    EXPECT_EQ(arrow->frame(), QRectF(textWidth / 2 + 60, 23.5, 7, 7));
    EXPECT_EQ(UIDriver::imageNameOf(arrow), QStringLiteral("city_choose_arrow"));

    // The arrow turns while the finger is down and back when it lifts; the heir hears the tap.
    title->sendActionsForControlEvents(ControlEventTouchDown);
    EXPECT_EQ(UIDriver::imageNameOf(arrow), QStringLiteral("city_choose_arrow_selected"));
    title->sendActionsForControlEvents(ControlEventTouchCancel);
    EXPECT_EQ(UIDriver::imageNameOf(arrow), QStringLiteral("city_choose_arrow"));
    ASSERT_TRUE(ui.tap(title));
    // The tap reaches the subclass hook, which counts it in titleClicks.
    EXPECT_EQ(b->titleClicks, 1);
    EXPECT_EQ(UIDriver::imageNameOf(arrow), QStringLiteral("city_choose_arrow"));
    // The title button itself has no image; the arrow is a separate subview.
    EXPECT_EQ(UIDriver::imageNameOf(title), QString());

    // A long title is as wide as its text.
    const QString longName = QStringLiteral("嵘洲公交第一百二十三路");
    b->setTitleViewWithTitleText(longName);
    // A long title widens the button to its text's width instead of keeping the 120 used for the
    // short one.
    EXPECT_EQ(b->titleButton(BaseTitleClickableViewController::kTitleButtonTag)->width(),
              Font::boldSystemFontOfSize(18).sizeOfText(longName).width());

    // Without the icon: no arrow, and a tap does nothing.
    b->setTitleViewWithTitleTextWithoutIcon(QStringLiteral("线路"), Color::fromHex(QStringLiteral("#343f4e")));
    Button* plain = b->titleButton(BaseTitleClickableViewController::kTitleButtonTag);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->titleLabel()->font(), Font::systemFontOfSize(18));
    // The highlighted title colour is the passed one rather than the white of the icon variant.
    EXPECT_EQ(plain->titleColorForState(ControlStateHighlighted).hexText(), QStringLiteral("#343f4e"));
    EXPECT_EQ(
        ui.findAll<ImageView>([&](ImageView* v) { return v->superview() == plain && v != plain->imageView(); }).size(),
        0);
    ASSERT_TRUE(ui.tap(plain));
    // Still 1: a tap on the plain title is not reported.
    EXPECT_EQ(b->titleClicks, 1);

    // The two-part title: left chosen at first, both report taps.
    b->setTitleViewWithButton(QStringLiteral("去程"), QStringLiteral("返程"));
    Button* left = b->titleButton(BaseTitleClickableViewController::kLeftTitleButtonTag);
    Button* right = b->titleButton(BaseTitleClickableViewController::kRightTitleButtonTag);
    ASSERT_TRUE(left && right);
    // The title view is 188 wide, while the two 90-wide halves fill 180 of it starting at x 0.
    EXPECT_EQ(b->navigationItem()->titleView()->width(), 188);
    EXPECT_EQ(left->frame(), QRectF(0, 10, 90, 29));
    EXPECT_EQ(right->frame(), QRectF(90, 10, 90, 29));
    EXPECT_TRUE(left->isSelected());
    EXPECT_FALSE(right->isSelected());
    // The chosen half is drawn in the dark colour and the other in white.
    EXPECT_EQ(UIDriver::colorOf(left).hexText(), QStringLiteral("#343f4e"));
    EXPECT_EQ(UIDriver::colorOf(right), Color::whiteColor());
    ASSERT_TRUE(ui.tap(right));
    // The tap on the right half counts once more, which brings the total to 2.
    EXPECT_EQ(b->titleClicks, 2);
}

}  // namespace

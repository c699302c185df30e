/*
 * Checks that every image name used in bars resolves to an image. It then builds one screen with
 * custom bar buttons, a tappable title with an arrow, a loading box, segmented halves and a search
 * pill, and saves a screenshot to be checked by eye. Besides the image lookups, it asserts only
 * the selected button's image, two tag lookups and that the screenshot is saved.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// Names appear both with and without ".png"; each must resolve through Image::named as written.
const char* const kBarImages[] = {
    "icon_more_n",
    "icon_more_p",
    "barbutton_more_icon_normal.png",
    "barbutton_more_icon_selected.png",
    "icon_back_n.png",
    "icon_back_p.png",
    "icon_weather_n.png",
    "barbutton_pulldown_icon_normal.png",
    "barbutton_pulldown_icon_selected.png",
    "barbutton_edit_icon_normal.png",
    "barbutton_edit_icon_selected.png",
    "barbutton_add_icon_normal.png",
    "barbutton_add_icon_selected.png",
    "barbutton_refresh_icon_normal.png",
    "barbutton_refresh_icon_selected.png",
    "barbutton_finish_icon_normal.png",
    "barbutton_finish_icon_selected.png",
    "barbutton_login_icon_normal.png",
    "barbutton_login_icon_selected.png",
    "barbutton_share_icon_normal.png",
    "barbutton_share_icon_selected.png",
    "barbutton_help_icon_normal.png",
    "barbutton_help_icon_selected.png",
    "barbutton_map_icon_normal.png",
    "barbutton_map_icon_selected.png",
    "barbutton_maplist_icon_normal.png",
    "barbutton_maplist_icon_selected.png",
    "icon_setting_n.png",
    "icon_setting_p.png",
    "bg_search_n",
    "bg_search_p",
    "icon_back_blue",
    "icon_collection_n.png",
    "icon_bus_collection_p.png",
    "loading_view",
    "city_choose_arrow.png",
    "city_choose_arrow_selected.png",
    "bg_bar_left_n.png",
    "bg_bar_left_p.png",
    "bg_bar_right_n.png",
    "bg_bar_right_p.png",
};

// A 26×26 button with its normal image. The highlighted image is set only when a pressed name is
// given, so an empty name leaves that state without its own image.
Button* barButton(const QString& normal, const QString& pressed)
{
    auto* button = new Button(QRectF(0, 0, 26, 26));
    button->setImage(Image::named(normal));
    if (!pressed.isEmpty())
        button->setImage(Image::named(pressed), ControlStateHighlighted);
    return button;
}

}  // namespace

TEST(Artwork, everyBarImageIsThereAndLooksRightInTheBar)
{
    for (const char* name : kBarImages) {
        // The trace puts the name being checked into any failure message.
        SCOPED_TRACE(name);
        EXPECT_FALSE(Image::named(QString::fromLatin1(name)).isNull());
    }

    Window window;
    auto* screen = new ViewController();
    auto* nav = NavigationController::initWithRootViewController(screen);
    nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
    window.setRootViewController(nav);
    screen->view()->setBackgroundColor(Color::rgb(241, 241, 241));
    NavigationItem* item = screen->navigationItem();
    item->setLeftBarButtonItem(BarButtonItem::initWithCustomView(barButton("icon_back_n.png", "icon_back_p.png")));
    auto* favourite = barButton("icon_collection_n.png", QString());
    // With the selected image set and the button selected, it shows icon_bus_collection_p. The
    // check near the end expects that name without the extension.
    favourite->setImage(Image::named(QStringLiteral("icon_bus_collection_p.png")), ControlStateSelected);
    favourite->setSelected(true);
    item->setRightBarButtonItems(
        {BarButtonItem::initWithCustomView(barButton("icon_setting_n.png", "icon_setting_p.png")),
         BarButtonItem::initWithCustomView(favourite)});
    // A tappable title: bold text and the small arrow.
    auto* titleView = new View(QRectF(0, 0, 120, 44));
    auto* title = new Button(QRectF(0, 0, 120, 44));
    title->setTitle(QStringLiteral("1路"));
    title->titleLabel()->setFont(Font::boldSystemFontOfSize(18));
    auto* arrow = new ImageView(Image::named(QStringLiteral("city_choose_arrow.png")));
    // The arrow sits inside the 120×44 title button, to the right of the centered text.
    arrow->setFrame(QRectF(79, 23.5, 7, 7));
    title->addSubview(arrow);
    titleView->addSubview(title);
    item->setTitleView(titleView);

    // The loading box.
    auto* box = new View(screen->view()->bounds());
    // The tag lets the box be found with viewWithTag at the end.
    box->setTag(11111);
    auto* frame = new ImageView(QRectF(110, 152, 100, 100));
    frame->setImage(Image::named(QStringLiteral("loading_view")).stretchableImageWithLeftCapWidth(1, 1));
    box->addSubview(frame);
    auto* spinner = new ActivityIndicator(ActivityIndicatorStyle::WhiteLarge);
    spinner->setFrame(QRectF(34, 14, 32, 32));
    spinner->startAnimating();
    frame->addSubview(spinner);
    auto* label = new Label();
    label->setText(QStringLiteral("正在加载"));
    label->setTextColor(Color::whiteColor());
    label->sizeToFit();
    // The label is centered in the 100-point frame: a width of 60 gives x = (100 - 60) / 2 = 20.
    label->setFrame(QRectF((100 - label->width()) / 2, 61, label->width(), label->height()));
    frame->addSubview(label);
    screen->view()->addSubview(box);

    // The segmented title halves and the search pill, for the eye.
    auto* left = new Button(QRectF(66, 300, 90, 29));
    left->setBackgroundImage(Image::named(QStringLiteral("bg_bar_left_n.png")));
    // The left half is selected, so it shows its selected background and title color.
    left->setBackgroundImage(Image::named(QStringLiteral("bg_bar_left_p.png")), ControlStateSelected);
    left->setTitle(QStringLiteral("去程"));
    left->setTitleColor(Color::fromHex(QStringLiteral("#343f4e")), ControlStateSelected);
    left->setSelected(true);
    auto* right = new Button(QRectF(156, 300, 90, 29));
    right->setBackgroundImage(Image::named(QStringLiteral("bg_bar_right_n.png")));
    right->setTitle(QStringLiteral("返程"));
    auto* strip = new View(QRectF(0, 290, 320, 49));
    strip->setBackgroundColor(Color::fromHex(QStringLiteral("#42b7ea")));
    // The strip is added before the halves so they are drawn on top of it.
    screen->view()->addSubview(strip);
    screen->view()->addSubview(left);
    screen->view()->addSubview(right);
    auto* pill = new Button(QRectF(135, 360, 50, 26));
    // Insets of 5 on each side keep the pill's ends as they are while its middle stretches to
    // 50×26.
    pill->setBackgroundImage(Image::named(QStringLiteral("bg_search_n")).resizableImageWithCapInsets({5, 5, 5, 5}));
    pill->setTitle(QStringLiteral("收藏"));
    pill->setTitleColor(Color::fromHex(QStringLiteral("#40b5eb")));
    pill->titleLabel()->setFont(Font::systemFontOfSize(14));
    screen->view()->addSubview(pill);

    UIDriver ui(&window);
    EXPECT_EQ(UIDriver::imageNameOf(favourite), QStringLiteral("icon_bus_collection_p"));
    // A view checks its own tag first; the bar's tag is 0, so asking the bar for 0 returns the bar
    // itself.
    EXPECT_EQ(nav->navigationBar()->viewWithTag(0), nav->navigationBar());
    EXPECT_NE(screen->view()->viewWithTag(11111), nullptr);
    ui.saveScreenshot(QStringLiteral("bar_artwork_and_loading_box"));
}

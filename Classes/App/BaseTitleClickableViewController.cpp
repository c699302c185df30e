/*
 * Builds the navigation bar's title view in three forms: a tappable title with an arrow, a plain
 * title, and a two-half switch. The arrow title and both halves get the same three touch handlers,
 * which swap the added arrow's image between its normal and pressed looks. titleButton finds the
 * buttons again by tag inside the current title view. Heirs override the handlers to react to
 * taps.
 */
#include "Classes/App/BaseTitleClickableViewController.h"

#include <algorithm>

#include "Classes/App/CUIToolkit.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"

namespace {

// The arrow's two looks, swapped by changeIcon on touch down and touch up.
const char* const kArrow = "city_choose_arrow.png";
const char* const kArrowSelected = "city_choose_arrow_selected.png";
// The height of both the title view and its button.
constexpr double kTitleHeight = 44;
constexpr double kMinTitleWidth = 120;

}  // namespace

Button* BaseTitleClickableViewController::makeTitleButton(const QString& text, const Font& font,
                                                          const Color& highlighted)
{
    // The text's width or 120, whichever is larger: text 80 wide gives 120, and text 150 wide
    // gives 150.
    const double width = std::max(font.sizeOfText(text).width(), kMinTitleWidth);
    auto* button = new Button(QRectF(0, 0, width, kTitleHeight));
    button->setTag(kTitleButtonTag);
    button->setTitle(text);
    // Only the highlighted title colour is set; the normal colour stays at the button's default.
    button->setTitleColor(highlighted, ControlStateHighlighted);
    button->titleLabel()->setFont(font);
    return button;
}

void BaseTitleClickableViewController::bindTitleActions(Button* button)
{
    // Touch down shows the pressed arrow; a tap ending inside, or a cancelled touch, brings back
    // the normal one.
    button->addTarget(this, &BaseTitleClickableViewController::titleClick, ControlEventTouchUpInside);
    button->addTarget(this, &BaseTitleClickableViewController::titleSelected, ControlEventTouchDown);
    button->addTarget(this, &BaseTitleClickableViewController::titleCancel, ControlEventTouchCancel);
}

void BaseTitleClickableViewController::setTitleViewWithTitleText(const QString& text)
{
    const Font font = Font::boldSystemFontOfSize(18);
    Button* button = makeTitleButton(text, font, Color::whiteColor());
    button->titleLabel()->setTextAlignment(TextAlignment::Center);
    // The arrow sits just right of the centred text.
    const double textWidth = font.sizeOfText(text).width();
    // The centred text ends at half the button plus half the text. With a button 120 wide and text
    // 80 wide, the 7 x 7 arrow sits at x 100, y 23.5.
    auto* arrow = new ImageView(QRectF(textWidth / 2 + button->width() / 2, 23.5, 7, 7));
    arrow->setImage(Image::named(QString::fromLatin1(kArrow)));
    button->addSubview(arrow);
    bindTitleActions(button);

    // The wrapper has the button's size, so the button fills it exactly.
    auto* titleView = new View(QRectF(0, 0, button->width(), kTitleHeight));
    titleView->addSubview(button);
    navigationItem()->setTitleView(titleView);
}

void BaseTitleClickableViewController::setTitleViewWithTitleTextWithoutIcon(const QString& text)
{
    setTitleViewWithTitleTextWithoutIcon(text, Color::whiteColor());
}

void BaseTitleClickableViewController::setTitleViewWithTitleTextWithoutIcon(const QString& text, const Color& color)
{
    // No arrow is added and no handlers are bound, so a tap only changes the text colour while the
    // title is pressed.
    Button* button = makeTitleButton(text, Font::systemFontOfSize(18), color);
    button->titleLabel()->setTextAlignment(TextAlignment::Left);
    auto* titleView = new View(QRectF(0, 0, button->width(), kTitleHeight));
    titleView->addSubview(button);
    navigationItem()->setTitleView(titleView);
}

void BaseTitleClickableViewController::setTitleViewWithButton(const QString& text, const QString& Button2)
{
    // 188 points wide holds the two 90-wide halves at x 0 and x 90, with 8 points spare on the
    // right.
    auto* titleView = new View(QRectF(0, 0, 188, kTitleHeight));
    struct Half {
        QString title;
        double x;
        const char* normal;
        const char* selected;
        int tag;
    };
    const Half halves[] = {
        {text, 0, "bg_bar_left_n.png", "bg_bar_left_p.png", kLeftTitleButtonTag},
        {Button2, 90, "bg_bar_right_n.png", "bg_bar_right_p.png", kRightTitleButtonTag},
    };
    for (const Half& half : halves) {
        // Each half is 90 x 29, 10 points below the top of the 44-high view.
        auto* button = new Button(QRectF(half.x, 10, 90, 29));
        button->setTag(half.tag);
        button->setBackgroundImage(Image::named(QString::fromLatin1(half.normal)));
        button->setBackgroundImage(Image::named(QString::fromLatin1(half.selected)), ControlStateSelected);
        button->setTitle(half.title);
        button->setTitleColor(Color::whiteColor());
        button->setTitleColor(Color::fromQColor(CUIToolkit::hexColor(QStringLiteral("#343f4e"))), ControlStateSelected);
        // The handlers bound below do not change the selection: these halves carry no added arrow,
        // so changeIcon finds nothing to swap. Switching the chosen half is left to the heir.
        button->setSelected(half.tag == kLeftTitleButtonTag);
        bindTitleActions(button);
        titleView->addSubview(button);
    }
    navigationItem()->setTitleView(titleView);
}

Button* BaseTitleClickableViewController::titleButton(int tag) const
{
    // navigationItem() is called through a non-const pointer; nothing is changed here.
    auto* self = const_cast<BaseTitleClickableViewController*>(this);
    View* titleView = self->navigationItem()->titleView();
    // Null when there is no title view, or when the view with that tag is not a Button.
    return titleView ? dynamic_cast<Button*>(titleView->viewWithTag(tag)) : nullptr;
}

void BaseTitleClickableViewController::titleClick(Button* sender)
{
    // The tap puts the arrow back to normal; an heir's override calls this to do the same.
    changeIcon(sender, false);
}

void BaseTitleClickableViewController::titleSelected(Button* sender)
{
    changeIcon(sender, true);
}

void BaseTitleClickableViewController::titleCancel(Button* sender)
{
    changeIcon(sender, false);
}

void BaseTitleClickableViewController::changeIcon(Button* sender, bool isSelected)
{
    if (!sender)
        return;
    // The image is looked up once per call and put on every added arrow of the button.
    const Image arrow = Image::named(QString::fromLatin1(isSelected ? kArrowSelected : kArrow));
    for (View* child : sender->subviews()) {
        // The button's own image view shows its state images; only the added arrows change.
        auto* image = dynamic_cast<ImageView*>(child);
        if (image && image != sender->imageView())
            image->setImage(arrow);
    }
}

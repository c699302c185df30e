/*
 * Tests the platform's controls, touch delivery, gesture recognizers, the text field with its
 * keyboard, paging scroll views, the network activity indicator and screenshots. Each is driven
 * through UIDriver taps, swipes and typing against a window. ControlsFixture puts a view
 * controller under a navigation controller and acts as scroll view delegate and gesture recognizer
 * delegate. Its allowPan and simultaneous flags let a test refuse a pan or let two pans run
 * together, and heard records scroll callbacks. TappableLabel and ListeningView write the touch
 * calls they receive into a shared list, so the order of delivery can be checked.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A label that takes touches itself, as a tappable title would.
class TappableLabel : public Label {
public:
    QStringList* log = nullptr;
    // Enabling interaction is what lets this label take touches. The plain Label in the chain test
    // passes them to the view behind it instead.
    explicit TappableLabel(QStringList* l) : log(l) { setUserInteractionEnabled(true); }
    void touchesBegan(const Touch&) override { log->append(QStringLiteral("label began")); }
    void touchesEnded(const Touch& touch) override
    {
        // The ending touch still goes to the label where it began, so inside or outside is decided
        // against its bounds.
        const bool inside = bounds().contains(touch.locationInView(this));
        log->append(inside ? QStringLiteral("label ended inside") : QStringLiteral("label ended outside"));
    }
};

// A plain view that hears what its subviews pass on.
class ListeningView : public View {
public:
    QStringList* log = nullptr;
    explicit ListeningView(QStringList* l, const QRectF& frame) : View(frame), log(l) {}
    // Only touchesEnded is overridden, so the parent logs once for each touch that reaches it.
    void touchesEnded(const Touch&) override { log->append(QStringLiteral("parent ended")); }
};

struct ControlsFixture : ::testing::Test, ScrollViewDelegate, GestureRecognizerDelegate {
    Window window;
    ViewController* screen = new ViewController();
    QStringList heard;
    // Returned from gestureRecognizerShouldBegin; it affects only recognizers whose delegate is
    // this fixture.
    bool allowPan = true;
    bool simultaneous = false;

    void SetUp() override
    {
        screen->setTitle(QStringLiteral("控件"));
        auto* nav = NavigationController::initWithRootViewController(screen);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
        screen->view()->setBackgroundColor(Color::rgb(241, 241, 241));
    }
    // Tests add their views to the screen's view, which sits under the navigation bar.
    View* root() { return screen->view(); }

    void scrollViewDidScroll(ScrollView*) override
    {
        // Consecutive scroll callbacks collapse into one entry, so a paging swipe logs just scroll
        // then end, however many frames it takes.
        if (heard.isEmpty() || heard.last() != QStringLiteral("scroll"))
            heard.append(QStringLiteral("scroll"));
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { heard.append(QStringLiteral("end")); }
    bool gestureRecognizerShouldBegin(GestureRecognizer*) override { return allowPan; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer*,
                                                                             GestureRecognizer*) override
    {
        return simultaneous;
    }
};

}  // namespace

TEST_F(ControlsFixture, buttonShowsPerStateLookAndSendsTouchEvents)
{
    UIDriver ui(&window);
    auto* button = new Button(QRectF(20, 20, 120, 40));
    button->setTitle(QStringLiteral("收藏"));
    // The selected state gets its own title; the normal title stays for other states.
    button->setTitle(QStringLiteral("已收藏"), ControlStateSelected);
    button->setTitleColor(Color::fromHex(QStringLiteral("#40b5eb")));
    button->setBackgroundImage(Image::named(QStringLiteral("bg_search_n")));
    button->setBackgroundImage(Image::named(QStringLiteral("bg_search_p")), ControlStateHighlighted);
    button->setImage(Image::named(QStringLiteral("icon_collection_n.png")));
    button->setImage(Image::named(QStringLiteral("icon_bus_collection_p.png")), ControlStateSelected);
    root()->addSubview(button);
    QStringList events;
    // The background image is checked inside the touch-down action, which shows the button is
    // already highlighted when that event is sent.
    button->addAction(ControlEventTouchDown, [&](Control* c) {
        events.append(QStringLiteral("down"));
        EXPECT_EQ(static_cast<Button*>(c)->currentBackgroundImage().name(), QStringLiteral("bg_search_p"));
    });
    button->addAction(ControlEventTouchUpInside, [&](Control*) { events.append(QStringLiteral("up inside")); });
    button->addAction(ControlEventTouchUpOutside, [&](Control*) { events.append(QStringLiteral("up outside")); });
    button->addAction(ControlEventTouchCancel, [&](Control*) { events.append(QStringLiteral("cancel")); });

    ASSERT_TRUE(ui.tap(button));
    EXPECT_EQ(events, (QStringList{"down", "up inside"}));
    // The image was set under a .png name, and the name read back is expected without the
    // extension.
    EXPECT_EQ(UIDriver::imageNameOf(button), QStringLiteral("icon_collection_n"));
    events.clear();
    // Dragging 200 points down lifts the finger outside the 40-point-high button, so it sends up
    // outside, not up inside.
    ASSERT_TRUE(ui.swipe(button, QPointF(0, 200)));
    EXPECT_EQ(events, (QStringList{"down", "up outside"}));

    button->setSelected(true);
    EXPECT_EQ(UIDriver::textOf(button), QStringLiteral("已收藏"));
    EXPECT_EQ(UIDriver::imageNameOf(button), QStringLiteral("icon_bus_collection_p"));
    // The title colour was set only for the normal state and is expected to carry over to the
    // selected state.
    EXPECT_EQ(UIDriver::colorOf(button).hexText(), QStringLiteral("#40b5eb"));
    button->setEnabled(false);
    events.clear();
    // A disabled button sends nothing. The tap's result is left unchecked, and only the event list
    // is tested.
    ui.tap(button);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ControlsFixture, touchesGoToTheHitViewAndUpItsChain)
{
    UIDriver ui(&window);
    QStringList log;
    auto* parent = new ListeningView(&log, QRectF(0, 0, 320, 300));
    root()->addSubview(parent);
    auto* label = new TappableLabel(&log);
    label->setFrame(QRectF(20, 20, 100, 30));
    label->setText(QStringLiteral("嵘洲公交"));
    parent->addSubview(label);
    auto* plain = new Label(QRectF(20, 100, 100, 30));
    plain->setText(QStringLiteral("只读"));
    parent->addSubview(plain);

    ui.tap(label);
    // The swipe begins on the label and ends 150 points below it, outside its 30-point height.
    ui.swipe(label, QPointF(0, 150));
    ui.tap(plain);  // a label that takes no touches lets them reach the view behind it
    // Touches that end on the tappable label stop there. Only the plain label's tap reaches the
    // parent, so "parent ended" appears once.
    EXPECT_EQ(log,
              (QStringList{"label began", "label ended inside", "label began", "label ended outside", "parent ended"}));
}

TEST_F(ControlsFixture, gesturesWithTheirHooks)
{
    UIDriver ui(&window);
    auto* card = new View(QRectF(20, 100, 280, 200));
    card->setBackgroundColor(Color::whiteColor());
    root()->addSubview(card);
    auto* tap = new TapGestureRecognizer();
    auto* press = new LongPressGestureRecognizer();
    auto* pan = new PanGestureRecognizer();
    // Only the pan consults the fixture, so allowPan affects it alone.
    pan->setDelegate(this);
    card->addGestureRecognizer(tap);
    card->addGestureRecognizer(press);
    card->addGestureRecognizer(pan);
    QStringList seen;
    tap->addAction([&](GestureRecognizer*) { seen.append(QStringLiteral("tap")); });
    press->addAction([&](GestureRecognizer* r) {
        if (r->state() == GestureRecognizer::State::Began)
            seen.append(QStringLiteral("press"));
    });
    QPointF moved;
    pan->addAction([&](GestureRecognizer* r) {
        if (r->state() == GestureRecognizer::State::Ended) {
            moved = pan->translationInView(card);
            seen.append(QStringLiteral("pan"));
        }
    });

    ui.tap(card);
    // Held for 0.7 seconds so it counts as a long press.
    ui.longPress(card, 0.7);
    ui.swipe(card, QPointF(60, 0));
    EXPECT_EQ(seen, (QStringList{"tap", "press", "pan"}));
    // At Ended, translationInView gives the whole 60-point drag, within rounding.
    EXPECT_NEAR(moved.x(), 60, 0.01);

    // A refused pan leaves the drag to nothing; a tap on a button inside goes to the button.
    seen.clear();
    allowPan = false;
    // With the pan refused, the drag also triggers neither the tap nor the press, so the list
    // stays empty.
    ui.swipe(card, QPointF(60, 0));
    EXPECT_TRUE(seen.isEmpty());
    auto* button = new Button(QRectF(10, 10, 80, 40));
    int pressed = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control*) { ++pressed; });
    card->addSubview(button);
    // The tap goes to the button. The card's tap recognizer records nothing, as the check below
    // shows.
    ui.tap(button);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(ControlsFixture, simultaneousPansOnlyWhenAllowed)
{
    UIDriver ui(&window);
    auto* outer = new View(QRectF(0, 100, 320, 300));
    auto* inner = new View(QRectF(60, 60, 200, 200));
    outer->addSubview(inner);
    root()->addSubview(outer);
    auto* outerPan = new PanGestureRecognizer();
    auto* innerPan = new PanGestureRecognizer();
    // Only the inner pan asks the fixture whether it may run alongside another.
    innerPan->setDelegate(this);
    outer->addGestureRecognizer(outerPan);
    inner->addGestureRecognizer(innerPan);
    QStringList began;
    outerPan->addAction([&](GestureRecognizer* r) {
        if (r->state() == GestureRecognizer::State::Began)
            began.append(QStringLiteral("outer"));
    });
    innerPan->addAction([&](GestureRecognizer* r) {
        if (r->state() == GestureRecognizer::State::Began)
            began.append(QStringLiteral("inner"));
    });
    ui.swipe(inner, QPointF(0, 50));
    EXPECT_EQ(began, QStringList{"inner"});  // the innermost wins; the other fails
    began.clear();
    simultaneous = true;
    ui.swipe(inner, QPointF(0, 50));
    // Once simultaneous recognition is allowed, both pans begin, the inner one first.
    EXPECT_EQ(began, (QStringList{"inner", "outer"}));
}

TEST_F(ControlsFixture, textFieldRaisesTheKeyboardAndReportsEdits)
{
    UIDriver ui(&window);
    auto* field = new TextField(QRectF(15, 20, 290, 36));
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setPlaceholder(QStringLiteral("输入线路名称"));
    auto* icon = new ImageView(Image::named(QStringLiteral("icon_back_blue")));
    icon->setFrame(QRectF(0, 0, 15, 15));
    field->setLeftView(icon);
    field->setLeftViewMode(ViewMode::Always);
    root()->addSubview(field);
    QStringList keyboard;
    Keyboard::addWillShowObserver(
        &window, [&](const KeyboardInfo& info) { keyboard.append(QStringLiteral("show %1").arg(info.height)); });
    Keyboard::addWillHideObserver(&window, [&](const KeyboardInfo&) { keyboard.append(QStringLiteral("hide")); });
    QStringList edits;
    field->addAction(ControlEventEditingChanged, [&](Control*) { edits.append(field->text()); });
    field->addAction(ControlEventEditingDidEndOnExit, [&](Control*) { edits.append(QStringLiteral("return")); });

    ASSERT_TRUE(ui.tap(field));
    EXPECT_TRUE(field->isFirstResponder());
    // The keyboard reports a height of 216 points as it is about to show.
    EXPECT_EQ(keyboard, QStringList{"show 216"});
    ui.typeText(QStringLiteral("K1"));
    EXPECT_EQ(field->text(), QStringLiteral("K1"));
    // EditingChanged fires once per character, with the text as it stands after that character.
    EXPECT_EQ(edits, (QStringList{"K", "K1"}));
    ui.pressBackspace();
    ui.typeText(QStringLiteral("路夜班"));
    // Backspace removes the 1 before the rest is typed, leaving K followed by the new characters.
    EXPECT_EQ(field->text(), QStringLiteral("K路夜班"));
    ui.saveScreenshot(QStringLiteral("text_field_keyboard"));
    ui.pressReturn();
    EXPECT_EQ(edits.last(), QStringLiteral("return"));

    // endEditing(true) makes the field give up first responder. Pumping lets the will-hide
    // notification arrive before the checks.
    root()->endEditing(true);
    ui.pump();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(keyboard, (QStringList{"show 216", "hide"}));
}

TEST_F(ControlsFixture, scrollViewPagesAndReports)
{
    UIDriver ui(&window);
    auto* pager = new ScrollView(QRectF(0, 0, 320, 200));
    pager->setPagingEnabled(true);
    // A content width of 960 points holds three 320-point pages.
    pager->setContentSize(QSizeF(960, 200));
    pager->setDelegate(this);
    for (int i = 0; i < 3; ++i) {
        auto* page = new Label(QRectF(i * 320, 0, 320, 200));
        page->setText(QStringLiteral("第 %1 页").arg(i + 1));
        page->setTextAlignment(TextAlignment::Center);
        page->setBackgroundColor(Color::white(0.9 - i * 0.1));
        pager->addSubview(page);
    }
    root()->addSubview(pager);
    // The 200-point drag to the left settles on the page boundary at 320, not at 200.
    ASSERT_TRUE(ui.swipe(pager, QPointF(-200, 0)));
    ui.pump(20);
    EXPECT_EQ(pager->contentOffset(), QPointF(320, 0));
    EXPECT_EQ(heard, (QStringList{"scroll", "end"}));
    EXPECT_TRUE(ui.isHittable(ui.findByText(QStringLiteral("第 2 页"))));
    // An animated change is expected to report its target offset right away.
    pager->setContentOffset(QPointF(640, 0), true);
    EXPECT_EQ(pager->contentOffset(), QPointF(640, 0));
    // At offset 640, the third page's x of 640 maps to 0 in the window.
    EXPECT_EQ(UIDriver::frameInWindow(ui.findByText(QStringLiteral("第 3 页"))).x(), 0);
}

TEST_F(ControlsFixture, aScreenOfControls)
{
    UIDriver ui(&window);
    auto* card = new View(QRectF(10, 12, 300, 170));
    card->setBackgroundColor(Color::whiteColor());
    card->setCornerRadius(6);
    card->setShadowColor(Color::grayColor());
    card->setShadowOffset(QSizeF(0, 3));
    card->setShadowRadius(2);
    card->setShadowOpacity(0.3);
    root()->addSubview(card);
    auto* heading = new Label(QRectF(12, 8, 276, 40));
    AttributedString text(QStringLiteral("开往 火车站北广场"));
    // Font and colour are applied to the same range, setting that part of the heading apart from
    // the rest.
    text.addFont(Font::systemFontOfSize(22), 3, 6);
    text.addColor(Color::fromHex(QStringLiteral("#227dde")), 3, 6);
    heading->setFont(Font::systemFontOfSize(15));
    heading->setAttributedText(text);
    card->addSubview(heading);
    auto* tail = new Label(QRectF(12, 48, 276, 24));
    tail->setFont(Font::systemFontOfSize(13));
    tail->setTextColor(Color::grayColor());
    // The long list of stops is cut in the middle to fit the 276-point line.
    tail->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    tail->setText(QStringLiteral("途经：北门站、滨江路口、博物馆、城东客运站、财政局、长途汽车站、东站"));
    card->addSubview(tail);
    auto* sw = new Switch(QRectF(237, 84, 0, 0));
    card->addSubview(sw);
    auto* remind = new Label(QRectF(12, 84, 200, 31));
    remind->setText(QStringLiteral("到站提醒"));
    card->addSubview(remind);
    auto* spinner = new ActivityIndicator(ActivityIndicatorStyle::Gray);
    spinner->setFrame(QRectF(12, 130, 20, 20));
    spinner->startAnimating();
    card->addSubview(spinner);
    auto* loading = new Label(QRectF(40, 128, 150, 24));
    loading->setText(QStringLiteral("正在刷新…"));
    loading->setFont(Font::systemFontOfSize(14));
    card->addSubview(loading);
    auto* confirm = new Button(QRectF(14, 200, 292, 40));
    confirm->setBackgroundColor(Color::fromHex(QStringLiteral("#4aadd9")));
    confirm->setCornerRadius(4);
    confirm->setTitle(QStringLiteral("确定"));
    root()->addSubview(confirm);

    int changes = 0;
    sw->addAction(ControlEventValueChanged, [&](Control*) { ++changes; });
    // One tap turns the switch on and sends exactly one ValueChanged.
    ASSERT_TRUE(ui.tap(sw));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    NetworkActivityIndicator::Activity request;
    // A started Activity turns on the status bar's network spinner; the stop at the end turns it
    // off again.
    request.start();
    EXPECT_TRUE(window.statusBar()->isNetworkActivityShown());
    EXPECT_EQ(window.statusBar()->style(), StatusBar::Style::LightContent);
    ui.saveScreenshot(QStringLiteral("controls"));
    // Finding by class, and a picture of one view at two pixels per point.
    EXPECT_EQ(ui.findByClassName(QStringLiteral("Switch")), QList<View*>{sw});
    // Exactly two views are expected to match the class name Control.
    EXPECT_EQ(ui.findByClassName(QStringLiteral("Control")).size(), 2);
    const QString path = ui.saveScreenshot(QStringLiteral("controls_card"), card);
    ASSERT_FALSE(path.isEmpty());
    // The card is 300 × 170 points, so at two pixels per point its picture is 600 × 340.
    EXPECT_EQ(QImage(path).size(), QSize(600, 340));
    request.stop();
    EXPECT_FALSE(window.statusBar()->isNetworkActivityShown());
}

// Requests overlap, and end in any order: the indicator shows while any one that asked for it
// runs and goes with the last. A holder counts once however often it starts, one that never
// started takes nothing away, and one destroyed with its request still out lets go.
TEST_F(ControlsFixture, theNetworkActivityIndicatorShowsUntilTheLastRequestEnds)
{
    UIDriver ui(&window);
    StatusBar* bar = window.statusBar();
    // The count is shared by all holders and must start at zero for the counts below to hold.
    ASSERT_EQ(NetworkActivityIndicator::activityCount(), 0);
    ui.pump(20);
    // A picture of the bar with no spinner, compared later to show the spinner appearing and
    // going.
    const QImage idle = ui.snapshot(bar);

    NetworkActivityIndicator::Activity screen;
    NetworkActivityIndicator::Activity handshake;
    auto leaving = std::make_unique<NetworkActivityIndicator::Activity>();
    screen.start();
    screen.start();
    // screen has started twice but counts once.
    EXPECT_EQ(NetworkActivityIndicator::activityCount(), 1);
    handshake.start();
    leaving->start();
    // The three holders are screen, handshake and leaving.
    EXPECT_EQ(NetworkActivityIndicator::activityCount(), 3);
    ui.pump(20);
    EXPECT_TRUE(bar->isNetworkActivityShown());
    EXPECT_NE(ui.snapshot(bar), idle) << "no spinner drawn";

    screen.stop();
    screen.stop();
    NetworkActivityIndicator::Activity neverStarted;
    neverStarted.stop();
    // Stopping screen twice removes it once, and neverStarted removes nothing: 3 − 1 = 2.
    EXPECT_EQ(NetworkActivityIndicator::activityCount(), 2);
    leaving.reset();
    // Destroying leaving while it still runs releases its count: 2 − 1 = 1.
    EXPECT_EQ(NetworkActivityIndicator::activityCount(), 1);
    EXPECT_TRUE(bar->isNetworkActivityShown());

    handshake.stop();
    EXPECT_EQ(NetworkActivityIndicator::activityCount(), 0);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
    // Pumping lets the bar redraw before it is compared with the idle picture.
    ui.pump(20);
    EXPECT_EQ(ui.snapshot(bar), idle) << "the spinner stays drawn";

    screen.start();  // a holder can run again
    EXPECT_TRUE(bar->isNetworkActivityShown());
    screen.stop();
    EXPECT_FALSE(bar->isNetworkActivityShown());
}

// An input bar that rides on the keyboard, as chat screens have: a touch ends typing only as it
// lifts, so a tap on the bar's button lands on the button where the finger pressed it; a tap
// elsewhere still puts the keyboard away, and a button that moves typing to another field keeps
// it up.
TEST_F(ControlsFixture, aTouchEndsTypingAsItLiftsSoTheBarAboveTheKeyboardTakesTheTap)
{
    UIDriver ui(&window);
    // The bar rests against the bottom of the screen view and is 50 points high.
    auto* bar = new View(QRectF(0, root()->height() - 50, root()->width(), 50));
    auto* field = new TextField(QRectF(10, 10, 240, 30));
    auto* send = new Button(QRectF(260, 10, 50, 30));
    send->setTitle(QStringLiteral("发送"));
    bar->addSubview(field);
    bar->addSubview(send);
    auto* other = new TextField(QRectF(15, 20, 290, 36));
    auto* next = new Button(QRectF(15, 70, 120, 36));
    next->setTitle(QStringLiteral("下一项"));
    root()->addSubview(other);
    root()->addSubview(next);
    root()->addSubview(bar);
    const QRectF rest = bar->frame();
    Keyboard::addWillShowObserver(
        &window, [&](const KeyboardInfo& info) { bar->setY(root()->height() - rest.height() - info.height); });
    Keyboard::addWillHideObserver(&window, [&](const KeyboardInfo&) { bar->setFrame(rest); });
    QStringList heardSend;
    send->addAction(ControlEventTouchUpInside, [&](Control*) { heardSend.append(field->text()); });
    next->addAction(ControlEventTouchUpInside, [&](Control*) { other->becomeFirstResponder(); });

    ASSERT_TRUE(ui.tap(field));
    ASSERT_TRUE(ui.tapKeyboardKey(QStringLiteral("k")));
    ASSERT_TRUE(Keyboard::instance()->isVisible());
    ASSERT_LT(bar->frame().y(), rest.y());
    // The point comes from the send button's raised position. Typing ends only as the touch lifts,
    // so the bar is still up when the finger presses and the tap lands on send.
    ASSERT_TRUE(ui.tapAt(UIDriver::frameInWindow(send).center()));
    EXPECT_EQ(heardSend, QStringList{QStringLiteral("k")});
    // Lifting the touch then ended typing, so the keyboard hid and the bar went back to rest.
    EXPECT_FALSE(Keyboard::instance()->isVisible());
    EXPECT_EQ(bar->frame(), rest);

    ASSERT_TRUE(ui.tap(field));
    // next moves typing to other, so the keyboard stays up across the switch.
    ASSERT_TRUE(ui.tap(next));
    EXPECT_TRUE(other->isFirstResponder());
    EXPECT_TRUE(Keyboard::instance()->isVisible());

    // Root point (160, 150) lies below the other field (y 20–56) and the next button (y 70–106).
    // Converting with a null target gives the window point that tapAt takes.
    ASSERT_TRUE(ui.tapAt(root()->convertPointToView(QPointF(160, 150), nullptr)));  // bare background
    EXPECT_FALSE(other->isFirstResponder());
    EXPECT_FALSE(Keyboard::instance()->isVisible());
}

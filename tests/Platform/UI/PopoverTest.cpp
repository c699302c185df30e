/*
 * Tests a Popover that holds a ToolMenu list and is anchored to a DetailScreen in a navigation
 * stack. The fixture shows the screen, sets the content size and installs DismissLog as the
 * delegate. The tests present the popover from the screen's tool bar item or its bottom button and
 * check where the arrow and bubble land. They also check what touches inside, outside and on
 * passthrough views do, when the delegate is asked about or told of a dismissal, and that deleting
 * a popover removes its content's view.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Popover.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// The tool menu of a detail screen: a short list of entries, white on the dark bubble.
class ToolMenu : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    QStringList chosen;

protected:
    void viewDidLoad() override
    {
        // The table fills the view and resizes with it, so it follows whatever size the popover
        // gives its content.
        auto* table = new TableView(view()->bounds());
        table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        table->setBackgroundColor(Color::clearColor());
        table->setSeparatorStyle(TableViewSeparatorStyle::None);
        table->setRowHeight(36);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->setBackgroundColor(Color::clearColor());
        view()->addSubview(table);
    }

private:
    // The row count comes from entries(), so adding a pair adds a row.
    int numberOfRowsInSection(TableView*, int) override { return static_cast<int>(entries().size()); }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& path) override
    {
        // A new cell is built for each row rather than dequeued.
        auto* cell = new TableViewCell();
        cell->setBackgroundColor(Color::clearColor());
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        auto* icon = new ImageView(QRectF(12, 7, 22, 22));
        icon->setImage(Image::named(entries().at(path.row).second));
        cell->contentView()->addSubview(icon);
        auto* name = new Label(QRectF(44, 0, 50, 36));
        name->setText(entries().at(path.row).first);
        name->setTextColor(Color::whiteColor());
        name->setFont(Font::systemFontOfSize(15));
        cell->contentView()->addSubview(name);
        return cell;
    }
    // Records the chosen entry's title, which the first test reads back.
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { chosen << entries().at(path.row).first; }
    // Pairs of title and image name, in row order.
    static QList<QPair<QString, QString>> entries()
    {
        return {{QStringLiteral("收藏"), QStringLiteral("icon_collection_n")},
                {QStringLiteral("分享"), QStringLiteral("barbutton_share_icon_normal")},
                {QStringLiteral("设置"), QStringLiteral("icon_setting_n")},
                {QStringLiteral("纠错"), QStringLiteral("barbutton_edit_icon_normal")},
                {QStringLiteral("复制"), QStringLiteral("barbutton_finish_icon_normal")}};
    }
};

class DetailScreen : public ViewController {
public:
    BarButtonItem* toolItem = nullptr;
    Button* bottomButton = nullptr;
    int backTaps = 0;

protected:
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("线路详情"));
        view()->setBackgroundColor(Color::rgb(241, 241, 241));
        auto* name = new Label(QRectF(15, 15, 290, 30));
        name->setText(QStringLiteral("K1路 · 开往 火车站北广场"));
        name->setFont(Font::boldSystemFontOfSize(18));
        view()->addSubview(name);
        auto* times = new Label(QRectF(15, 48, 290, 20));
        times->setText(QStringLiteral("首班 6:00    末班 22:30    票价 2元"));
        times->setFont(Font::systemFontOfSize(13));
        times->setTextColor(Color::rgb(120, 120, 120));
        view()->addSubview(times);
        // A 26-point image button wrapped as the right bar item; its frame in the window is the
        // popover's anchor.
        auto* tool = new Button(QRectF(0, 0, 26, 26));
        tool->setImage(Image::named(QStringLiteral("barbutton_pulldown_icon_normal")));
        toolItem = BarButtonItem::initWithCustomView(tool);
        navigationItem()->setRightBarButtonItem(toolItem);
        // The left item counts its taps, so a tap through a passthrough view can be seen.
        navigationItem()->setLeftBarButtonItem(
            BarButtonItem::initWithTitle(QStringLiteral("返回"), [this]() { ++backTaps; }));
        // Placed 440 points down the view, near its foot, so a popover anchored here has little
        // room below.
        bottomButton = new Button(QRectF(260, 440, 40, 40));
        view()->addSubview(bottomButton);
    }
};

class DismissLog : public QObject, public PopoverDelegate {
public:
    // allow is the answer given when a touch outside asks to dismiss; asked and dismissed count
    // the two delegate calls.
    bool allow = true;
    int asked = 0;
    int dismissed = 0;
    bool popoverControllerShouldDismissPopover(Popover*) override
    {
        ++asked;
        return allow;
    }
    void popoverControllerDidDismissPopover(Popover*) override { ++dismissed; }
};

struct PopoverFixture : ::testing::Test {
    Window window;
    DetailScreen* screen = new DetailScreen();
    // Members are initialised in declaration order, so screen exists before nav wraps it, and menu
    // exists before popover takes it.
    NavigationController* nav = NavigationController::initWithRootViewController(screen);
    ToolMenu* menu = new ToolMenu();
    Popover popover{menu};
    DismissLog log;
    std::unique_ptr<UIDriver> ui;

    void SetUp() override
    {
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        // Content of 100 × 180; the bubble and arrow positions checked below follow from it.
        popover.setPopoverContentSize(QSizeF(100, 180));
        popover.setDelegate(&log);
    }
};

}  // namespace

TEST_F(PopoverFixture, pointsAtTheBarButtonAndClosesOnATouchOutside)
{
    popover.presentFromBarButtonItem(screen->toolItem, PopoverArrowDirectionUp | PopoverArrowDirectionDown, true);
    ASSERT_TRUE(popover.isPopoverVisible());
    const QRectF button = UIDriver::frameInWindow(screen->toolItem->customView());
    // The tool item sits in the bar at the top, so with up and down allowed the arrow points up,
    // its tip on the button's bottom edge.
    EXPECT_EQ(popover.arrowDirection(), PopoverArrowDirectionUp);
    EXPECT_DOUBLE_EQ(popover.arrowTipInWindow().y(), button.bottom());
    // The bubble holds the content at its margins and stays inside the window; the arrow stays
    // off its rounded corner, so near the right edge it moves left of the button's centre.
    const QRectF bubble = popover.bubbleFrameInWindow();
    // The bubble is 7 points wider and 8 taller than the 100 × 180 content, which sits 4 points in
    // from the bubble's left and top.
    EXPECT_EQ(bubble.size(), QSizeF(107, 188));
    EXPECT_LE(bubble.right(), 310);
    EXPECT_GE(bubble.top(), button.bottom());
    EXPECT_EQ(UIDriver::frameInWindow(menu->view()), QRectF(bubble.left() + 4, bubble.top() + 4, 100, 180));
    // The arrow tip stays at least 34 points inside the bubble's right edge and equals the smaller
    // of the button centre and bubble.right − 35. With a right edge of 310 and a button centre at
    // 295, the tip sits at 275.
    EXPECT_LE(popover.arrowTipInWindow().x(), bubble.right() - 18 - 4 - 12);
    EXPECT_NEAR(popover.arrowTipInWindow().x(), std::min(button.center().x(), bubble.right() - 35), 0.01);

    // The rows answer; the bubble is drawn dark by the stretched background, edge to edge.
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("分享"))));
    EXPECT_EQ(menu->chosen, QStringList{QStringLiteral("分享")});
    EXPECT_TRUE(popover.isPopoverVisible());
    const QImage shot = ui->snapshot(nullptr, 1.0);
    // Three points inside the bubble (at its left edge, at its bottom and just under the arrow
    // tip) must be dark, while a point 14 points left of the bubble must show the light screen
    // background.
    for (const QPointF p : {QPointF(bubble.left() + 2, bubble.center().y()), QPointF(bubble.center().x(), bubble.bottom() - 2),
                            QPointF(popover.arrowTipInWindow().x(), popover.arrowTipInWindow().y() + 6)})
        EXPECT_LT(qGray(shot.pixel(p.toPoint())), 80) << p.x() << "," << p.y();
    EXPECT_GT(qGray(shot.pixel(QPoint(static_cast<int>(bubble.left()) - 14, 300))), 200);

    // A touch outside asks the delegate; refused, the popover stays.
    log.allow = false;
    // The refused request is counted once and leaves the popover up.
    ASSERT_TRUE(ui->tapAt(QPointF(40, 400)));
    EXPECT_EQ(log.asked, 1);
    EXPECT_TRUE(popover.isPopoverVisible());
    log.allow = true;
    ASSERT_TRUE(ui->tapAt(QPointF(40, 400)));
    EXPECT_FALSE(popover.isPopoverVisible());
    EXPECT_EQ(log.dismissed, 1);
    EXPECT_FALSE(UIDriver::isShown(menu->view()));
    // Once the popover is closed, the arrow direction goes back to unknown.
    EXPECT_EQ(popover.arrowDirection(), PopoverArrowDirectionUnknown);

    // Closed from code: the delegate hears nothing.
    popover.presentFromBarButtonItem(screen->toolItem, 3, false);
    // asked stays at 2 from the two outside taps, so dismissing from code neither asks the
    // delegate nor tells it.
    popover.dismissPopoverAnimated(false);
    EXPECT_EQ(log.dismissed, 1);
    EXPECT_EQ(log.asked, 2);
}

TEST_F(PopoverFixture, passthroughViewsKeepWorkingWhileItIsOpen)
{
    // Touches on the navigation bar go on to the bar while the popover is open.
    popover.setPassthroughViews({nav->navigationBar()});
    popover.presentFromBarButtonItem(screen->toolItem, 3, false);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("返回"))));
    EXPECT_EQ(screen->backTaps, 1);
    EXPECT_TRUE(popover.isPopoverVisible());
    // A touch on a passthrough view does not ask the delegate about dismissing.
    EXPECT_EQ(log.asked, 0);
    // Anywhere else still closes it.
    ASSERT_TRUE(ui->tapAt(QPointF(40, 400)));
    EXPECT_FALSE(popover.isPopoverVisible());
}

TEST_F(PopoverFixture, pointsDownWhenThereIsNoRoomBelow)
{
    const QRectF anchor = UIDriver::frameInWindow(screen->bottomButton);
    // Anchored to the bottom button, the arrow points down, with its tip on the button's top edge
    // and the bubble wholly above it.
    popover.presentFromRect(screen->bottomButton->bounds(), screen->bottomButton, 3, false);
    EXPECT_EQ(popover.arrowDirection(), PopoverArrowDirectionDown);
    EXPECT_DOUBLE_EQ(popover.arrowTipInWindow().y(), anchor.top());
    EXPECT_LE(popover.bubbleFrameInWindow().bottom(), anchor.top());
    popover.dismissPopoverAnimated(false);
    // Up only: it points up all the same.
    popover.presentFromRect(screen->bottomButton->bounds(), screen->bottomButton, PopoverArrowDirectionUp, false);
    EXPECT_EQ(popover.arrowDirection(), PopoverArrowDirectionUp);
}

TEST_F(PopoverFixture, goesWithItsContent)
{
    QPointer<ToolMenu> content(menu);
    // A second popover with its own ToolMenu; the fixture's menu must be unaffected when it goes.
    auto* other = new Popover(new ToolMenu());
    other->setPopoverContentSize(QSizeF(100, 108));
    other->presentFromBarButtonItem(screen->toolItem, 3, false);
    QPointer<View> shown = other->contentViewController()->view();
    delete other;
    // Deleting the popover removes its content's view, so none of its row titles can be found.
    EXPECT_TRUE(shown.isNull());
    EXPECT_FALSE(ui->findByText(QStringLiteral("收藏")));
    // The fixture's menu, which was never presented, is still alive.
    EXPECT_FALSE(content.isNull());
}

TEST(GalleryPopover, Picture)
{
    Window window;
    auto* screen = new DetailScreen();
    window.setRootViewController(NavigationController::initWithRootViewController(screen));
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    Popover popover(new ToolMenu());
    popover.setPopoverContentSize(QSizeF(100, 180));
    popover.presentFromBarButtonItem(screen->toolItem, 3, false);
    ui.pump();
    // Passes when saveScreenshot returns a non-empty result.
    EXPECT_FALSE(ui.saveScreenshot(QStringLiteral("popover")).isEmpty());
}

/*
 * Tests the swipe cell at two levels. The pure function swipeDragLook is checked against a fixed
 * 320 by 70 geometry at the offsets where the swipe kind changes, together with
 * swipeBounceDistance and the default colour and side helpers. SwipeScreen then hosts real
 * SlideActCell rows in a table and records the delegate's kind-change and trigger callbacks. The
 * drag tests use it to drive touches through UIDriver and compare what the cell showed with what
 * it reported. The gallery test only drives a leftward drag with custom colours and images and
 * saves a screenshot.
 */
#include <gtest/gtest.h>

#include "Classes/Widget/SlideActCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A 320-point cell with the standard 40-point icon and 100-point label, 70 points high; its
// content has moved with the drag.
SwipeGeometry geometryAt(double x)
{
    SwipeGeometry g;
    g.iconWidth = 40;
    g.labelWidth = 100;
    g.cellWidth = 320;
    g.contentHeight = 70;
    // 0.66 of the 320-point width is 211.2 points, the offset at which a short swipe turns long.
    g.shortSwipeLength = 0.66 * 320;
    // contentLeft and contentRight follow the drag offset x, as the content view would after
    // moving by x.
    g.contentLeft = x;
    g.contentRight = 320 + x;
    return g;
}

}  // namespace

TEST(SwipeDragLook, kindsAtTheThresholds)
{
    struct Case {
        double x;
        SwipeType kind;
        SwipeType imageOf;
        bool showsDefault;
        QPointF iconCenter;
        double iconAlpha;
        QPointF labelCenter;
    };
    // Up to 60 points either way the kind is None: the icon stays pinned at x 30 (290 for leftward
    // drags), fades in as abs(x) / 70, and the default text shows. From 61 on, the icon rides 30
    // points outside the moved content edge at full alpha, so x = 61 puts it at 31 and x = -61
    // puts it at 320 - 61 + 30 = 289. Even while the kind is still None, imageOf already names the
    // short kind on the drag's side.
    const Case cases[] = {
        {30, SwipeTypeNone, SwipeTypeShortRight, true, {30, 35}, 30.0 / 70, {60, 30}},
        {60, SwipeTypeNone, SwipeTypeShortRight, true, {30, 35}, 60.0 / 70, {60, 30}},
        {61, SwipeTypeShortRight, SwipeTypeShortRight, false, {61 - 30, 35}, 1, {60, 30}},
        {211.1, SwipeTypeShortRight, SwipeTypeShortRight, false, {211.1 - 30, 35}, 1, {60, 30}},
        {211.2, SwipeTypeLongRight, SwipeTypeLongRight, false, {211.2 - 30, 35}, 1, {60, 30}},
        {-60, SwipeTypeNone, SwipeTypeShortLeft, true, {290, 35}, 60.0 / 70, {260, 30}},
        {-61, SwipeTypeShortLeft, SwipeTypeShortLeft, false, {320 - 61 + 30, 35}, 1, {260, 30}},
        {-211.2, SwipeTypeLongLeft, SwipeTypeLongLeft, false, {320 - 211.2 + 30, 35}, 1, {260, 30}},
    };
    for (const Case& c : cases) {
        const std::optional<SwipeDragLook> look = swipeDragLook(c.x, geometryAt(c.x));
        ASSERT_TRUE(look.has_value()) << c.x;
        EXPECT_EQ(look->kind, c.kind) << c.x;
        EXPECT_EQ(look->imageOf, c.imageOf) << c.x;
        EXPECT_EQ(look->showsDefault, c.showsDefault) << c.x;
        EXPECT_EQ(look->leftward, c.x < 0) << c.x;
        EXPECT_NEAR(look->iconCenter.x(), c.iconCenter.x(), 1e-9) << c.x;
        EXPECT_DOUBLE_EQ(look->iconCenter.y(), c.iconCenter.y()) << c.x;
        EXPECT_NEAR(look->iconAlpha, c.iconAlpha, 1e-9) << c.x;
        // The label centre depends only on the side: (60, 30) for rightward drags and (260, 30)
        // for leftward ones.
        EXPECT_EQ(look->labelCenter, c.labelCenter) << c.x;
    }
    // Exactly 0 changes nothing.
    EXPECT_FALSE(swipeDragLook(0, geometryAt(0)).has_value());
    // With 40 as the second argument, both cases give 2/15 of the first argument with its sign
    // kept: 120 gives 16 and -30 gives -4.
    EXPECT_DOUBLE_EQ(swipeBounceDistance(120, 40), 16);
    EXPECT_DOUBLE_EQ(swipeBounceDistance(-30, 40), -4);
}

TEST(SwipeCellSets, defaultColoursAndKindSides)
{
    const SwipeCellColorSet colors = SwipeCellColorSet::defaultColorSet();
    EXPECT_EQ(colors.forType(SwipeTypeShortRight), Color::rgb(0, 194, 18));
    EXPECT_EQ(colors.forType(SwipeTypeLongRight), Color::rgb(222, 84, 0));
    EXPECT_EQ(colors.forType(SwipeTypeShortLeft), Color::rgb(231, 196, 0));
    EXPECT_EQ(colors.forType(SwipeTypeLongLeft), Color::rgb(200, 147, 47));
    // Kind 0 is None and belongs to neither side; kinds 1 and 2 are the right kinds and kinds 3
    // and 4 the left ones.
    for (int kind = 0; kind <= 4; ++kind) {
        EXPECT_EQ(isRightSwipeType(kind), kind == 1 || kind == 2) << kind;
        EXPECT_EQ(isLeftSwipeType(kind), kind == 3 || kind == 4) << kind;
    }
}

namespace {

class SwipeScreen : public ViewController,
                    public SlideActCellDelegate,
                    private TableViewDataSource,
                    private TableViewDelegate {
public:
    TableView* table = nullptr;
    // Each (from, to) kind change, in call order; triggered holds each kind delivered at release.
    QList<QPair<int, int>> changes;
    QList<int> triggered;

    void swipeCellTriggeredSwipeWithType(SlideActCell*, int type) override { triggered.append(type); }
    void swipeCellSwipeTypeChangedFromTo(SlideActCell*, int from, int to) override { changes.append({from, to}); }

protected:
    void viewDidLoad() override
    {
        // The table is 320 wide with 70-point rows, the same sizes geometryAt uses, so the
        // thresholds checked above apply to these cells.
        table = new TableView(QRectF(0, 20, 320, 548));
        table->setRowHeight(70);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

private:
    int numberOfRowsInSection(TableView*, int) override { return 20; }
    TableViewCell* cellForRowAtIndexPath(TableView* t, const IndexPath& path) override
    {
        // Dequeue can return null when no cell with this identifier is free, in which case a new
        // Value1 cell is made.
        auto* cell = qobject_cast<SlideActCell*>(t->dequeueReusableCellWithIdentifier(QStringLiteral("slide")));
        if (!cell)
            cell = new SlideActCell(TableViewCellStyle::Value1, QStringLiteral("slide"));
        cell->textLabel()->setText(QStringLiteral("%1路").arg(path.row + 1));
        cell->detailTextLabel()->setText(path.row % 2 ? QStringLiteral("开往 嵘洲火车站") : QStringLiteral("开往 东湖公园"));
        // Both lengths on a side share one release text, so the drag tests tell the sides apart by
        // text but tell short from long only by kind.
        cell->textSet.shortRightSwipeText = QStringLiteral("释放切换方向");
        cell->textSet.longRightSwipeText = QStringLiteral("释放切换方向");
        cell->textSet.shortLeftSwipeText = QStringLiteral("释放收藏");
        cell->textSet.longLeftSwipeText = QStringLiteral("释放收藏");
        // defaultLeftText is the text shown during a rightward drag and defaultRightText during a
        // leftward one, as the drag tests below check.
        cell->defaultLeftText = QStringLiteral("滑动切换方向");
        cell->defaultRightText = QStringLiteral("滑动收藏");
        cell->setDelegate(this);
        return cell;
    }
};

struct SwipeFixture : ::testing::Test {
    Window window;
    SwipeScreen* screen = new SwipeScreen();
    void SetUp() override
    {
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
    SlideActCell* firstCell() const
    {
        // Returns null when row 0 is not on screen, which is why the tests assert against null.
        return qobject_cast<SlideActCell*>(screen->table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    }
};

}  // namespace

TEST_F(SwipeFixture, dragReportsEachKindChangeAndTheKindAtRelease)
{
    UIDriver ui(&window);
    ui.pump();
    SlideActCell* cell = firstCell();
    ASSERT_NE(cell, nullptr);
    // Starting 100 points left of centre keeps the whole 250-point rightward drag inside the
    // 320-point cell: it runs from 60 to 310.
    const QPointF start = UIDriver::frameInWindow(cell).center() - QPointF(100, 0);

    ui.touchDown(start);
    ui.touchMove(start + QPointF(20, 0));
    // At 60 points the kind is still None; one more point crosses into ShortRight.
    ui.touchMove(start + QPointF(60, 0));
    EXPECT_EQ(cell->currentSwipe(), SwipeTypeNone);
    EXPECT_EQ(UIDriver::textOf(cell->backgroudLabel()), QStringLiteral("滑动切换方向"));
    ui.touchMove(start + QPointF(61, 0));
    EXPECT_EQ(cell->currentSwipe(), SwipeTypeShortRight);
    EXPECT_EQ(UIDriver::textOf(cell->backgroudLabel()), QStringLiteral("释放切换方向"));
    EXPECT_EQ(cell->backgroundView()->backgroundColor(), Color::rgb(0, 194, 18));
    // 250 passes 211.2, so the kind turns long; moving back to 150 returns it to short.
    ui.touchMove(start + QPointF(250, 0));
    EXPECT_EQ(cell->currentSwipe(), SwipeTypeLongRight);
    ui.touchMove(start + QPointF(150, 0));
    EXPECT_EQ(cell->currentSwipe(), SwipeTypeShortRight);
    ui.touchUp(start + QPointF(150, 0));
    ui.pump();

    // There is one pair per change (0 to 1, 1 to 2, 2 to 1) and one trigger. The trigger carries
    // the kind held at release, not the longest kind reached.
    EXPECT_EQ(screen->changes, (QList<QPair<int, int>>{{0, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(screen->triggered, QList<int>{SwipeTypeShortRight});
    // The content is back in place and the icon faded away.
    EXPECT_DOUBLE_EQ(cell->contentView()->x(), 0);
    EXPECT_DOUBLE_EQ(cell->icon()->alpha(), 0);
}

TEST_F(SwipeFixture, shortDragStillReportsNoneAndShowsTheDefaultText)
{
    UIDriver ui(&window);
    ui.pump();
    SlideActCell* cell = firstCell();
    ASSERT_NE(cell, nullptr);
    const QPointF start = UIDriver::frameInWindow(cell).center();
    ui.touchDown(start);
    // 45 points leftward stays short of the 61-point threshold, so the kind never leaves None.
    ui.touchMove(start - QPointF(15, 0));
    ui.touchMove(start - QPointF(45, 0));
    EXPECT_EQ(UIDriver::textOf(cell->backgroudLabel()), QStringLiteral("滑动收藏"));
    EXPECT_EQ(cell->backgroundView()->backgroundColor(), Color::lightGrayColor());
    EXPECT_EQ(cell->backgroudLabel()->textAlignment(), TextAlignment::Right);
    ui.touchUp(start - QPointF(45, 0));
    ui.pump();
    EXPECT_TRUE(screen->changes.isEmpty());
    // Release still reports None, even though no kind change was reported during the drag.
    EXPECT_EQ(screen->triggered, QList<int>{SwipeTypeNone});
}

TEST_F(SwipeFixture, verticalPanScrollsTheTableInstead)
{
    UIDriver ui(&window);
    ui.pump();
    SlideActCell* cell = firstCell();
    ASSERT_NE(cell, nullptr);
    // A mostly vertical 200-point swipe with only 4 points of sideways motion. The table scrolls,
    // nothing is triggered, and the content stays at x 0.
    ASSERT_TRUE(ui.swipe(cell, QPointF(4, -200)));
    ui.pump();
    EXPECT_GT(screen->table->contentOffset().y(), 50);
    EXPECT_TRUE(screen->triggered.isEmpty());
    EXPECT_DOUBLE_EQ(cell->contentView()->x(), 0);
}

TEST(GallerySlideActCell, MidSwipe)
{
    Window window;
    auto* screen = new SwipeScreen();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();
    // Row 1 is odd, so it carries the other detail text. The left colours and images are set
    // before the drag so the screenshot shows them.
    auto* cell = qobject_cast<SlideActCell*>(screen->table->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    cell->colorSet.shortLeftSwipeColor = Color::fromHex(QStringLiteral("#ff715d"));
    cell->colorSet.longLeftSwipeColor = Color::fromHex(QStringLiteral("#ff715d"));
    cell->imageSet.shortLeftSwipeImage = Image::named(QStringLiteral("icon_collection_n"));
    cell->imageSet.longLeftSwipeImage = Image::named(QStringLiteral("icon_collection_n"));
    // Starting 100 points right of centre leaves room for the 120-point leftward drag, which
    // passes 61 but not 211.2 and so gives ShortLeft.
    const QPointF start = UIDriver::frameInWindow(cell).center() + QPointF(100, 0);
    ui.touchDown(start);
    ui.touchMove(start - QPointF(20, 0));
    ui.touchMove(start - QPointF(120, 0));
    ui.pump();
    EXPECT_EQ(cell->currentSwipe(), SwipeTypeShortLeft);
    ui.saveScreenshot(QStringLiteral("swipe_cell_mid_swipe"));
    ui.touchUp(start - QPointF(120, 0));
    ui.pump();
}

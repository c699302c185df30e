/*
 * Checks small layout, table and database helpers by calling them directly with fixed inputs and
 * exact expected frames or values. ViewLayoutParams places a child inside a parent by a numeric
 * code plus a padding. LayoutUtil scales rectangles from a 320 x 568 design to a given screen, and
 * isContainString reports substring matches. The remaining tests cover registering and dequeuing
 * cells by class name, the frames of CommCell, NewStaSelectTableCell, BaseCell and ImageLabel, and
 * the shared LosDatabaseHelper. That helper runs blocks only while a queue is open, and the test
 * closes the queue again before it ends.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Classes/Widget/BaseCell.h"
#include "Classes/Widget/CellRegistration.h"
#include "Classes/Widget/CommCell.h"
#include "Classes/Widget/ImageLabel.h"
#include "Classes/Widget/LayoutUtil.h"
#include "Classes/Widget/LosDatabaseHelper.h"
#include "Classes/Widget/NewStaSelectTableCell.h"
#include "Classes/Widget/StringContains.h"
#include "Classes/Widget/ViewLayoutParams.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"

namespace {

// One row of the placement table: the code, the padding it applies and the frame it should give.
struct PlacementCase {
    int code;
    double padding;
    QRectF expected;
};

}  // namespace

// A 40 x 20 child at (3, 4) in a 320 x 100 parent.
TEST(ViewLayoutParams, placesByCode)
{
    const QSizeF parent(320, 100);
    const QRectF child(3, 4, 40, 20);
    // Worked results for a 40 x 20 child in a 320 x 100 parent. Code 11 centres both ways:
    // (320-40)/2 = 140 and (100-20)/2 = 40. Code 21 centres only y and 31 only x. Code 41 puts x
    // at the padding and 51 at 320-40-5 = 275. Code 61 puts y at the padding and 71 at 100-20-8 =
    // 72. An unknown code such as 99, or 0, returns the child unchanged.
    const PlacementCase cases[] = {
        {11, 0, QRectF(140, 40, 40, 20)}, {21, 0, QRectF(3, 40, 40, 20)},  {31, 0, QRectF(140, 4, 40, 20)},
        {41, 7, QRectF(7, 4, 40, 20)},    {51, 5, QRectF(275, 4, 40, 20)}, {61, 6, QRectF(3, 6, 40, 20)},
        {71, 8, QRectF(3, 72, 40, 20)},   {99, 5, child},                  {0, 0, child},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(ViewLayoutParams::placedFrame(parent, child, c.code, c.padding), c.expected) << c.code;
}

TEST(ViewLayoutParams, addsTheChildWhateverTheCode)
{
    View parent(QRectF(0, 0, 320, 100));
    auto* moved = new View(QRectF(0, 0, 40, 20));
    auto* kept = new View(QRectF(3, 4, 40, 20));
    ViewLayoutParams::addSubview(&parent, moved, 51, 5);
    // Code 99 leaves the frame alone, but the child is still added.
    ViewLayoutParams::addSubview(&parent, kept, 99);
    EXPECT_EQ(moved->superview(), &parent);
    EXPECT_EQ(moved->x(), 320 - 45);
    EXPECT_EQ(kept->superview(), &parent);
    EXPECT_EQ(kept->frame(), QRectF(3, 4, 40, 20));

    auto* a = new View();
    auto* b = new View();
    ViewLayoutParams::addSubviews(&parent, {a, b});
    // The two earlier children stay first, so the new ones are appended in the given order from
    // index 2.
    EXPECT_EQ(parent.subviews().mid(2), (QList<View*>{a, b}));

    ImageView image;
    ViewLayoutParams::addImage(&image, Image::named(QStringLiteral("comm_arrow_more_icon")), 5, 6);
    // The frame takes the given origin and the image's own size, 7 x 13 for this icon.
    EXPECT_EQ(image.frame(), QRectF(5, 6, 7, 13));
}

TEST(LayoutUtil, scalesTheDesignRectangleToTheScreen)
{
    struct Case {
        QRectF design;
        QSizeF screen;
        QRectF expected;
    };
    // Worked: 375/320 = 1.171875 turns x 160 into 187.5 and width 320 into 375; 667/568 turns y
    // 284 into 333.5 and height 56.8 into 66.7; a 320 x 568 screen leaves the rectangle as it is.
    const Case cases[] = {
        {QRectF(160, 284, 320, 568), QSizeF(375, 667), QRectF(187.5, 333.5, 375, 667)},
        {QRectF(0, 0, 32, 56.8), QSizeF(375, 667), QRectF(0, 0, 37.5, 66.7)},
        {QRectF(10, 20, 30, 40), QSizeF(320, 568), QRectF(10, 20, 30, 40)},
    };
    for (const Case& c : cases) {
        const QRectF r = LayoutUtil::makeRectWithX(c.design.x(), c.design.y(), c.design.width(), c.design.height(),
                                                   c.screen);
        // Each part is compared within a few units in the last place, since ratios such as 667/568
        // are not exact in binary.
        EXPECT_DOUBLE_EQ(r.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(r.y(), c.expected.y());
        EXPECT_DOUBLE_EQ(r.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(r.height(), c.expected.height());
    }
    // The phone this app runs on is the design's own size.
    EXPECT_EQ(LayoutUtil::makeRectWithX(10, 20, 30, 40), QRectF(10, 20, 30, 40));
}

TEST(StringContains, emptyTextIsFoundNowhere)
{
    EXPECT_TRUE(isContainString(QStringLiteral("嵘洲市"), QStringLiteral("嵘洲")));
    // QString::contains finds an empty needle in any string, but this helper answers false for an
    // empty or null needle.
    EXPECT_FALSE(isContainString(QStringLiteral("嵘洲市"), QStringLiteral("")));
    EXPECT_FALSE(isContainString(QStringLiteral("嵘洲市"), QString()));
    // Two null strings also give false, so the empty-needle rule wins over equality.
    EXPECT_FALSE(isContainString(QString(), QString()));
    EXPECT_FALSE(isContainString(QStringLiteral("厦门"), QStringLiteral("嵘洲")));
}

TEST(CellRegistration, registersAndDequeuesByClassName)
{
    TableView table(QRectF(0, 0, 320, 400));
    // Each listed class is registered under its class name, which the dequeued cell then carries
    // as its reuse identifier.
    CellRegistration::registerCellClasses<CommCell, NewStaSelectTableCell>(&table);
    CommCell* comm = CellRegistration::dequeueReusableCellWithCalss<CommCell>(&table);
    ASSERT_NE(comm, nullptr);
    EXPECT_EQ(comm->reuseIdentifier(), QStringLiteral("CommCell"));
    NewStaSelectTableCell* line = CellRegistration::dequeueReusableCellWithCalss<NewStaSelectTableCell>(&table);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->reuseIdentifier(), QStringLiteral("NewStaSelectTableCell"));
    delete comm;
    delete line;
}

TEST(CommCell, hidingTheIconMovesTheTextsAndClearsTheMarks)
{
    CommCell cell;
    // Both marks get an image first so the test can see hideLeftImgv clear them.
    cell.map()->setImage(Image::named(QStringLiteral("icon_offlinemap")));
    cell.busData()->setImage(Image::named(QStringLiteral("icon_busdata")));
    const QRectF main = cell.baseCellMainLabel()->frame();
    const QRectF ass = cell.baseCellAssLabel()->frame();
    cell.hideLeftImgv();
    EXPECT_TRUE(cell.baseCellIcon()->isHidden());
    // Each text keeps its y and size and moves left to the x where the hidden icon sat.
    EXPECT_EQ(cell.baseCellMainLabel()->frame(), QRectF(cell.baseCellIcon()->x(), main.y(), main.width(), main.height()));
    EXPECT_EQ(cell.baseCellAssLabel()->frame(), QRectF(cell.baseCellIcon()->x(), ass.y(), ass.width(), ass.height()));
    EXPECT_TRUE(cell.map()->image().isNull());
    EXPECT_TRUE(cell.busData()->image().isNull());

    // A wider, taller row keeps the marks at the right edge and the line at the bottom.
    cell.setFrame(QRectF(0, 0, 375, 80));
    cell.layoutIfNeeded();
    // After the resize and forced layout, the accessory sits 13 points in from the content view's
    // right edge, whatever the new width.
    EXPECT_DOUBLE_EQ(cell.accessIconView()->frame().right(), cell.contentView()->width() - 13);
    EXPECT_DOUBLE_EQ(cell.bottomline()->frame().bottom(), 80);
}

TEST(Cells, insetFrameAndSelectedBackground)
{
    // The frame is inset 7 points at left and right and 2 at top and bottom: 320 - 14 = 306 wide,
    // 70 - 4 = 66 high, origin (7, 72).
    EXPECT_EQ(NewStaSelectTableCell::insetFrame(QRectF(0, 70, 320, 70)), QRectF(7, 72, 306, 66));
    BaseCell cell;
    cell.setSelected(true);
    ASSERT_NE(cell.selectedBackgroundView(), nullptr);
    // Selecting the cell gives it a background view in the same light grey, rgb 241, as the
    // gallery screen.
    EXPECT_EQ(cell.selectedBackgroundView()->backgroundColor(), Color::rgb(241, 241, 241));
}

TEST(ImageLabel, textStartsFivePointsAfterTheImage)
{
    ImageLabel label(QRectF(5, 51, 160, 30));
    const Image icon = Image::named(QStringLiteral("comm_arrow_more_icon"));
    label.setImage(icon);
    label.setText(QStringLiteral("06:30-22:00"));
    // The 7 x 13 icon sits at the left edge, centred vertically at (30 - 13) / 2 = 8.5.
    EXPECT_EQ(label.imageView()->frame(), QRectF(0, (30 - 13) / 2.0, 7, 13));
    // The text begins after the 7-point image plus a 5-point gap, at x 12, and fills the rest: 160
    // - 12 = 148.
    EXPECT_EQ(ImageLabel::textRect(label.bounds(), icon), QRectF(12, 0, 148, 30));
}

TEST(LosDatabaseHelper, runsBlocksOnlyOnAnOpenQueue)
{
    LosDatabaseHelper& helper = LosDatabaseHelper::sharedInstance();
    // sharedInstance hands back the same object every time, so its queue state is shared with
    // every other user in the process.
    EXPECT_EQ(&helper, &LosDatabaseHelper::sharedInstance());
    int runs = 0;
    // With no queue open, the block is not run and the call reports false.
    EXPECT_FALSE(helper.inDatabase([&](Database&) { ++runs; }));
    EXPECT_EQ(runs, 0);

    QTemporaryDir dir;
    // The database file lives in a temporary directory that is removed when the test ends.
    ASSERT_TRUE(helper.openQueue(dir.filePath(QStringLiteral("los.db"))));
    EXPECT_TRUE(helper.inDatabase([&](Database& db) {
        ++runs;
        EXPECT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
    }));
    // The second block sees the table made by the first, so both ran against the same open
    // database.
    EXPECT_TRUE(helper.inDatabase([&](Database& db) {
        ++runs;
        EXPECT_TRUE(db.tableExists(QStringLiteral("t")));
    }));
    EXPECT_EQ(runs, 2);
    // Closing leaves the shared helper without a queue for whatever uses it next.
    helper.closeQueue();
    EXPECT_FALSE(helper.hasQueue());
}

/*
 * Tests CollectionView's row layout, section headers, cell reuse, item insertion and deletion,
 * selection and hit testing. GridFixture puts a CollectionView under a navigation controller and
 * acts as its data source and delegate. It serves TileCell and Header views from a list of
 * sections of Tile values. Each test changes sections first and only then tells the grid, so the
 * counts the grid rereads agree with what it was told. The cell factory counts the cells it
 * creates, which lets a test bound reuse. A separate table of cases checks how item positions
 * follow from width, item size, spacing and insets.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A tile as the hub-point grid draws one: coloured, an image and a name, an edit button.
class TileCell : public CollectionViewCell {
public:
    Label* label = nullptr;
    ImageView* image = nullptr;
    Button* edit = nullptr;
    explicit TileCell(const QRectF& frame) : CollectionViewCell(frame)
    {
        // For a 144-point tile, the image sits at x (144 − 54) / 2 = 45 and y 28.8, the label at y
        // 108 and the edit button at x 99.
        const double w = frame.width(), h = frame.height();
        image = new ImageView(QRectF((w - 54) / 2, h / 5, 54, 54));
        image->setContentMode(ContentMode::ScaleAspectFit);
        contentView()->addSubview(image);
        label = new Label(QRectF(0, 3 * h / 4, w, 20));
        label->setTextColor(Color::whiteColor());
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFontOfSize(18));
        contentView()->addSubview(label);
        edit = new Button(QRectF(w - 45, 5, 40, 22));
        edit->setTitle(QStringLiteral("编辑"));
        edit->titleLabel()->setFont(Font::systemFontOfSize(12));
        edit->setBackgroundColor(Color::white(1, 0.25));
        edit->setCornerRadius(3);
        contentView()->addSubview(edit);
        // A translucent dark overlay is set as the selected background view, so a selected or
        // pressed tile is drawn darker.
        auto* pressed = new View();
        pressed->setBackgroundColor(Color::white(0, 0.2));
        setSelectedBackgroundView(pressed);
    }
};

class Header : public CollectionReusableView {
public:
    Label* title = nullptr;
    explicit Header(const QRectF& frame) : CollectionReusableView(frame)
    {
        title = new Label(QRectF(4, 0, frame.width() - 8, frame.height()));
        title->setFont(Font::boldSystemFontOfSize(14));
        title->setTextColor(Color::darkGrayColor());
        addSubview(title);
    }
};

// One grid tile; own decides whether its edit button shows.
struct Tile {
    QString name;
    Color colour;
    QString image;
    bool own;
};

struct GridFixture : ::testing::Test, CollectionViewDataSource, CollectionViewDelegate {
    Window window;
    ViewController* screen = new ViewController();
    CollectionView* grid = nullptr;
    QList<QList<Tile>> sections;
    QStringList heard;
    // Counts the cells the factory creates, so a test can check that scrolling reuses cells rather
    // than making one per item.
    int made = 0;

    void SetUp() override
    {
        screen->setTitle(QStringLiteral("枢纽站"));
        auto* nav = NavigationController::initWithRootViewController(screen);
        nav->navigationBar()->setBarTintColor(Color::fromHex(QStringLiteral("#42b7ea")));
        window.setRootViewController(nav);
        screen->view()->setBackgroundColor(Color::rgb(241, 241, 241));
        const Color c[] = {Color::fromHex(QStringLiteral("#42b7ea")), Color::rgb(86, 171, 90), Color::rgb(240, 160, 60),
                           Color::rgb(150, 110, 200), Color::rgb(230, 95, 90)};
        sections = {{{QStringLiteral("火车站"), c[0], QStringLiteral("icon_weather_n"), false},
                     {QStringLiteral("汽车南站"), c[1], QStringLiteral("icon_setting_n"), false},
                     {QStringLiteral("机场"), c[2], QStringLiteral("icon_more_n"), false},
                     {QStringLiteral("家"), c[3], QStringLiteral("icon_collection_n"), true},
                     {QStringLiteral("添加枢纽点"), c[4], QStringLiteral("barbutton_add_icon_normal"), false}}};
        // At 298 points wide the grid fits exactly two 144-point items with a 10-point gap; it is
        // 568 − 64 − 15 = 489 points high.
        grid = new CollectionView(QRectF(11, 15, 298, 568 - 64 - 15));
        grid->setBackgroundColor(Color::clearColor());
        grid->setItemSize(QSizeF(144, 144));
        grid->setMinimumLineSpacing(10);
        // Each call builds a new cell, so counting here measures creations, not dequeues.
        grid->registerCellFactory(QStringLiteral("cellId"), [this](const QRectF& frame) {
            ++made;
            return new TileCell(frame);
        });
        grid->registerClassForSupplementaryViewOfKind<Header>(CollectionElementKind::SectionHeader,
                                                              QStringLiteral("header"));
        grid->setDataSource(this);
        grid->setDelegate(this);
        screen->view()->addSubview(grid);
    }

    int numberOfSectionsInCollectionView(CollectionView*) override { return static_cast<int>(sections.size()); }
    int numberOfItemsInSection(CollectionView*, int section) override
    {
        // QList::value returns an empty list for a section out of range, so such a section reports
        // zero items.
        return static_cast<int>(sections.value(section).size());
    }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& path) override
    {
        // The cast relies on every cell under this identifier coming from the TileCell factory
        // registered in SetUp.
        auto* cell
            = static_cast<TileCell*>(view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("cellId"), path));
        const Tile& tile = sections[path.section][path.item()];
        cell->setBackgroundColor(tile.colour);
        cell->label->setText(tile.name);
        cell->image->setImage(Image::named(tile.image));
        // Hidden is set on every call, both ways, so a reused cell never keeps the edit button of
        // the tile it showed before.
        cell->edit->setHidden(!tile.own);
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* view, CollectionElementKind kind,
                                                              const IndexPath& path) override
    {
        auto* header
            = static_cast<Header*>(view->dequeueReusableSupplementaryViewOfKind(kind, QStringLiteral("header"), path));
        // Header text numbers sections from one, so section 0 reads as group 1.
        header->title->setText(QStringLiteral("第%1组").arg(path.section + 1));
        return header;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& path) override
    {
        heard.append("select " + sections[path.section][path.item()].name);
    }

    // Reads each visible cell's label, in the order the grid lists its visible index paths.
    QStringList shownNames() const
    {
        QStringList out;
        for (const IndexPath& p : grid->indexPathsForVisibleItems())
            out.append(static_cast<TileCell*>(grid->cellForItemAtIndexPath(p))->label->text());
        return out;
    }
};

}  // namespace

TEST(CollectionLayoutTest, rowsHoldWhatFitsAndShareTheSpareWidth)
{
    struct Case {
        double width, itemWidth, interitem;
        EdgeInsets inset;
        QList<double> firstRowX;  // x of the items of the first row
        double secondRowY;
    };
    // A row holds as many items as fit at the minimum spacing, and the leftover width is shared
    // among the gaps. In the second case, 320 − 10 − 10 = 300 points take three 90-point items
    // (290 with two gaps; four would need 390). The spare 30 makes two gaps of 15, so x is 10, 115
    // and 220. The second row starts at inset 5 + 100 + 10 = 115.
    const Case cases[] = {
        {298, 144, 10, {}, {0, 154}, 110},  // the hub-point grid
        {320, 90, 10, EdgeInsetsMake(5, 10, 0, 10), {10, 115, 220}, 115},
        {320, 100, 20, {}, {0, 220}, 110},  // a third would need 340 points
        {320, 200, 10, {}, {60}, 110},      // a lone item is centred
    };
    for (const Case& c : cases) {
        CollectionView view(QRectF(0, 0, c.width, 400));
        view.setItemSize(QSizeF(c.itemWidth, 100));
        view.setMinimumInteritemSpacing(c.interitem);
        view.setSectionInset(c.inset);
        struct Source : CollectionViewDataSource {
            // Six items are more than any case fits in one row, so the item at index perRow always
            // starts the second row.
            int numberOfItemsInSection(CollectionView*, int) override { return 6; }
            // Only frames are read, so no cell is ever asked for.
            CollectionViewCell* cellForItemAtIndexPath(CollectionView*, const IndexPath&) override { return nullptr; }
        } source;
        view.setDataSource(&source);
        view.reloadData();
        const int perRow = static_cast<int>(c.firstRowX.size());
        for (int i = 0; i < perRow; ++i)
            EXPECT_DOUBLE_EQ(view.frameForItemAtIndexPath(IndexPath::indexPathForItem(i, 0)).x(), c.firstRowX[i])
                << c.width << " " << c.itemWidth << " item " << i;
        const QRectF second = view.frameForItemAtIndexPath(IndexPath::indexPathForItem(perRow, 0));
        EXPECT_DOUBLE_EQ(second.x(), c.firstRowX[0]) << c.width << " " << c.itemWidth;
        EXPECT_DOUBLE_EQ(second.y(), c.secondRowY) << c.width << " " << c.itemWidth;
        // source is destroyed before view at the end of each pass, so the view is cut off from it
        // first.
        view.setDataSource(nullptr);
    }
}

TEST_F(GridFixture, sectionsHeadersAndReusedCells)
{
    // Three copies of the five tiles give three sections of three rows each.
    sections.append(sections.first());
    sections.append(sections.first());
    grid->setHeaderReferenceSize(QSizeF(0, 30));
    UIDriver ui(&window);
    EXPECT_EQ(grid->numberOfSections(), 3);
    // Section 1's header sits below section 0's 30-point header and three rows: 30 + 3 × 144 + 2 ×
    // 10 = 482. It spans the full 298-point width.
    EXPECT_EQ(grid->frameForSupplementaryElementOfKind(CollectionElementKind::SectionHeader, 1),
              QRectF(0, 30 + 3 * 144 + 2 * 10, 298, 30));
    EXPECT_EQ(grid->frameForItemAtIndexPath(IndexPath::indexPathForItem(0, 1)).y(), 30 + 3 * 144 + 2 * 10 + 30);
    EXPECT_NE(ui.findByText(QStringLiteral("第1组")), nullptr);
    const int inSight = static_cast<int>(grid->visibleCells().size());
    // All five tiles of section 0 show: its third row ends at 482, inside the 489-point height,
    // and section 1's items start at 512.
    EXPECT_EQ(inSight, 5);

    // Scrolling down and back makes no cells beyond what the screen shows at once.
    for (int i = 0; i < 6; ++i)
        ui.swipe(grid, QPointF(0, -200));
    // Six 200-point swipes overshoot, so the offset rests at its bottom limit.
    EXPECT_EQ(grid->contentOffset().y(), grid->contentSize().height() - grid->height());
    EXPECT_NE(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(4, 2)), nullptr);
    // Only cells in view are returned, so nullptr here shows that the first tile has left the
    // screen.
    EXPECT_EQ(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(0, 0)), nullptr);
    for (int i = 0; i < 6; ++i)
        ui.swipe(grid, QPointF(0, 200));
    EXPECT_EQ(grid->contentOffset().y(), 0);
    // Four cells above one screenful, against fifteen items in all, shows that cells leaving view
    // are reused.
    EXPECT_LE(made, inSight + 4);
    EXPECT_EQ(shownNames().first(), QStringLiteral("火车站"));
}

TEST_F(GridFixture, insertAndDeleteMoveTheOtherItems)
{
    UIDriver ui(&window);
    // No header is set in this test, so index 4 is the lone tile of the third row at y 308.
    TileCell* addTile = static_cast<TileCell*>(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(4, 0)));
    ASSERT_NE(addTile, nullptr);
    EXPECT_EQ(addTile->label->text(), QStringLiteral("添加枢纽点"));

    // A new own place goes just before the add tile, which moves on (the same cell, not a new one).
    sections[0].insert(4,
                       {QStringLiteral("公司"), Color::rgb(60, 130, 200), QStringLiteral("icon_collection_n"), true});
    // The data is changed before the grid is told, so the count the grid reads matches one
    // insertion.
    grid->insertItemsAtIndexPaths({IndexPath::indexPathForItem(4, 0)});
    ui.pump();
    EXPECT_EQ(grid->numberOfItemsInSection(0), 6);
    // Index 5 is the third row's second column: x 144 + 10 = 154, y 2 × (144 + 10) = 308.
    EXPECT_EQ(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(5, 0)), addTile);
    EXPECT_EQ(UIDriver::frameInWindow(addTile).topLeft(), UIDriver::frameInWindow(grid).topLeft() + QPointF(154, 308));
    grid->scrollToItemAtIndexPath(IndexPath::indexPathForItem(5, 0), CollectionViewScrollPosition::Bottom, true);
    ui.pump();
    // The add tile's bottom edge is 308 + 144 = 452, which equals 3 × 144 + 2 × 10. Scrolling it
    // to the bottom gives that minus the grid height, clamped to 0 when the tile is already in
    // view.
    EXPECT_EQ(grid->contentOffset().y(), std::max(0.0, 3 * 144 + 2 * 10 - grid->height()));
    EXPECT_NE(ui.findByText(QStringLiteral("公司")), nullptr);

    sections[0].removeAt(3);
    grid->deleteItemsAtIndexPaths({IndexPath::indexPathForItem(3, 0)});
    ui.pump();
    EXPECT_EQ(ui.findByText(QStringLiteral("家")), nullptr);
    // With item 3 gone, the add tile moves back to index 4 at the start of the third row.
    EXPECT_EQ(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(4, 0)), addTile);
    EXPECT_EQ(grid->frameForItemAtIndexPath(IndexPath::indexPathForItem(4, 0)), QRectF(0, 308, 144, 144));

    // Counts that do not add up are taken afresh instead of trusted.
    sections[0].append(sections[0].first());
    sections[0].append(sections[0].first());
    // The data now holds 5 + 2 = 7 items, but only one insertion is reported. Since 5 + 1 = 6 does
    // not match, the grid rereads the count.
    grid->insertItemsAtIndexPaths({IndexPath::indexPathForItem(5, 0)});
    EXPECT_EQ(grid->numberOfItemsInSection(0), 7);
}

TEST_F(GridFixture, tapSelectsAndALongPressFindsItsItem)
{
    UIDriver ui(&window);
    std::optional<IndexPath> pressed;
    int presses = 0;
    auto* longPress = new LongPressGestureRecognizer();
    // Only Began is acted on, so one long press records one index path however many state changes
    // follow.
    longPress->addAction([&](GestureRecognizer* r) {
        if (r->state() != GestureRecognizer::State::Began)
            return;
        ++presses;
        pressed = grid->indexPathForItemAtPoint(r->locationInView(grid));
    });
    grid->addGestureRecognizer(longPress);

    // Tapping the third tile selects it and calls didSelectItemAtIndexPath, which logs its name.
    ASSERT_TRUE(ui.tap(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(2, 0))));
    EXPECT_EQ(heard, QStringList{"select 机场"});
    EXPECT_EQ(grid->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::indexPathForItem(2, 0)});

    // After the scroll, the press location is read in the grid's own coordinates, so the lookup
    // still lands on item 3.
    ui.swipe(grid, QPointF(0, -100));
    ASSERT_TRUE(ui.longPress(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(3, 0))));
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(*pressed, IndexPath::indexPathForItem(3, 0));
    // Between the tiles there is no item.
    EXPECT_FALSE(grid->indexPathForItemAtPoint(QPointF(149, 10)).has_value());
    EXPECT_EQ(presses, 1);
}

TEST(GalleryCollectionView, Picture)
{
    // testing::Test leaves TestBody pure virtual, so the fixture is subclassed with an empty body.
    // That lets it be built outside TEST_F, with SetUp called by hand.
    struct Grid : GridFixture {
        void TestBody() override {}
    } fixture;
    fixture.SetUp();
    UIDriver ui(&fixture.window);
    ui.saveScreenshot(QStringLiteral("collection_view"));
}

/*
 * Checks how DBParalaxMapTableView moves a header view behind its table as the table scrolls, and
 * saves one picture of it laid over a map. The fixture builds a 320x350 header and a 568-tall
 * list, feeds seven names through a Rows data source and adds the list to a shown window. Each
 * test sets a content offset, calls scrollViewDidScroll by hand, then reads the header's transform
 * and frame and the table header spacer's alpha, colour and hit-testing.
 */
#include <gtest/gtest.h>

#include "Classes/Widget/DBParalaxMapTableView.h"
#include "MapScreensSupport.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

// Data source with one row per name in any section; cells are reused under the "row" identifier,
// made in Subtitle style when none is free, and every row gets the same fixed detail text.
class Rows : public QObject, public TableViewDataSource {
public:
    QStringList names;
    int numberOfRowsInSection(TableView*, int) override { return int(names.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override
    {
        auto* cell = table->dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Subtitle, "row");
        cell->textLabel()->setText(names[indexPath.row]);
        cell->detailTextLabel()->setText(QStringLiteral("3路 · 15路 · 207路"));
        return cell;
    }
};

class ParalaxMapTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        header = new View(QRectF(0, 0, 320, 350));
        list = new DBParalaxMapTableView(QRectF(0, 0, 320, 568), header);
        rows.names = {"望江路", "滨江公园", "东城路口", "人民公园", "体育公园", "嵘洲火车站", "中山东路"};
        list->setDataSource(&rows);
        window.addSubview(list);
        ui->pump();
    }
    // The table's header view, which the defaults test expects to match the header's 350-point
    // height.
    View* spacer() const { return list->tableView()->tableHeaderView(); }

    Window window;
    std::unique_ptr<UIDriver> ui;
    Rows rows;
    View* header = nullptr;
    DBParalaxMapTableView* list = nullptr;
};

TEST_F(ParalaxMapTableTest, ParallaxRuleTable)
{
    struct Case {
        double offset;
        double scale;
        double headerY;
        double spacerAlpha;
        bool black;
    };
    // The cases run in order against one list, so each starts from the state the previous case
    // left; the 124 row expects the 1.2 scale from the -40 row to remain. The two pulls fit 1 +
    // pull/200: -100 gives 1.5 and -40 gives 1.2. Spacer alpha is the offset over the 350-point
    // header height, e.g. 124/350.
    const Case cases[] = {
        {0, 1, 0, 0, false},
        {-100, 1.5, 0, 0, false},
        {-40, 1.2, 0, 0, false},
        {124, 1.2, -100, 124.0 / 350, true},  // scrolling up leaves the scale as it was
        {2, 1.2, -2 / 1.24, 2.0 / 350, false},
    };
    for (const Case& c : cases) {
        list->tableView()->setContentOffset(QPointF(0, c.offset));
        // The delegate call is made directly, so each case sees its effect without waiting for the
        // table to report the scroll.
        list->scrollViewDidScroll(list->tableView());
        EXPECT_DOUBLE_EQ(header->transform().scaleX, c.scale) << c.offset;
        EXPECT_DOUBLE_EQ(header->transform().scaleY, c.scale) << c.offset;
        EXPECT_DOUBLE_EQ(header->frame().y(), c.headerY) << c.offset;
        EXPECT_NEAR(spacer()->alpha(), c.spacerAlpha, 1e-12) << c.offset;
        EXPECT_EQ(spacer()->backgroundColor() == Color::blackColor(), c.black) << c.offset;
    }
}

TEST_F(ParalaxMapTableTest, SpacerPassesTouchesUntilItDarkensPastThreeTenths)
{
    // A point inside the 350-point spacer area over the header.
    const QPointF onSpacer(160, 150);
    EXPECT_EQ(list->hitTest(onSpacer), header);
    // 0.3 * 350 = 105, so offsets of 104 and 106 sit on either side of the darkening threshold.
    list->tableView()->setContentOffset(QPointF(0, 0.3 * 350 - 1));
    list->scrollViewDidScroll(list->tableView());
    EXPECT_EQ(list->hitTest(onSpacer), header);
    list->tableView()->setContentOffset(QPointF(0, 0.3 * 350 + 1));
    list->scrollViewDidScroll(list->tableView());
    const View* hit = list->hitTest(onSpacer);
    EXPECT_NE(hit, header);
    // Past the threshold the touch goes to the table or one of its subviews instead of the header.
    EXPECT_TRUE(hit == list->tableView() || (hit && hit->isDescendantOfView(list->tableView())));
}

TEST_F(ParalaxMapTableTest, DefaultsWithoutDelegateMethods)
{
    // With only a data source set, the list answers with its own defaults: one section, 60-point
    // rows, no section headers and selection of the row asked for.
    EXPECT_EQ(list->numberOfSectionsInTableView(list->tableView()), 1);
    EXPECT_EQ(list->heightForRowAtIndexPath(list->tableView(), IndexPath::indexPathForRow(0, 0)), 60);
    EXPECT_EQ(list->heightForHeaderInSection(list->tableView(), 0), 0);
    EXPECT_EQ(list->willSelectRowAtIndexPath(list->tableView(), IndexPath::indexPathForRow(2, 0)), IndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(list->tableView()->tableHeaderView()->frame().height(), 350);
}

TEST(GalleryParalaxMapTable, Picture)
{
    TestSupport::ScopedAppHome home;
    SimulatorTiles tiles;
    tiles.cover(tiles.centre(), 15, QSizeF(480, 525));
    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    window.setBackgroundColor(Color::whiteColor());
    auto* map = new MapView(QRectF(0, 0, 320, 350));
    map->setZoomLevel(15);
    map->setCenterCoordinate(tiles.centre());
    // The list starts below a 20-point strip and is 612 tall; its clear table background lets the
    // map behind the rows show.
    auto* list = new DBParalaxMapTableView(QRectF(0, 20, 320, 548 + 64), map);
    Rows rows;
    rows.names = {"嵘洲火车站", "人民公园", "体育公园", "中山东路口", "滨江北路", "望江路", "东城路口"};
    list->setDataSource(&rows);
    list->tableView()->setBackgroundColor(Color::clearColor());
    window.addSubview(list);
    // Pulls down by 60 so the picture shows the map header enlarged.
    list->tableView()->setContentOffset(QPointF(0, -60));
    list->scrollViewDidScroll(list->tableView());
    // Waits for the map tiles before the final pump so the screenshot includes them.
    SimulatorTiles::waitForTiles(map);
    ui.pump(100);
    ui.saveScreenshot("parallax_map_table");
}

}  // namespace

/*
 * Checks TableLayout, which stacks section headers, rows and footers down from a start offset and
 * answers geometry questions about them. sample builds one layout with a zero-height row, an empty
 * section and a headerless section. The tests check rectangles, the row at a position and the rows
 * meeting a range against that one layout.
 */
#include <gtest/gtest.h>

#include "tests/Platform/UI/Printers.h"

#include "Platform/UI/detail/TableLayout.h"

namespace {

// Header 20 at 10, rows 0..3 of 44, 0, 30, 44, footer 10; an empty section with a header 20;
// a section of one row of 50.
TableLayout sample()
{
    TableLayout layout;
    layout.reset(10);
    // Rows span 30-74, 74-74, 74-104 and 104-148, and the footer 148-158; section 1's header spans
    // 158-178, and section 2's row 178-228.
    layout.addSection(20, {44, 0, 30, 44}, 10);
    layout.addSection(20, {}, 0);
    layout.addSection(0, {50}, 0);
    return layout;
}

}  // namespace

TEST(TableLayout, placesSectionsAndRows)
{
    const TableLayout layout = sample();
    EXPECT_EQ(layout.rowRect({0, 0}, 320), QRectF(0, 30, 320, 44));
    EXPECT_EQ(layout.rowRect({0, 2}, 320), QRectF(0, 74, 320, 30));
    EXPECT_EQ(layout.footerRect(0, 320), QRectF(0, 148, 320, 10));
    EXPECT_EQ(layout.sectionRect(1, 320), QRectF(0, 158, 320, 20));
    EXPECT_EQ(layout.rowRect({2, 0}, 320), QRectF(0, 178, 320, 50));
    EXPECT_EQ(layout.end(), 228);
    // Asking for a row in a section with no rows gives a null rectangle.
    EXPECT_TRUE(layout.rowRect({1, 0}, 320).isNull());
}

TEST(TableLayout, findsRowsByPosition)
{
    const TableLayout layout = sample();
    struct Case {
        double y;
        std::optional<IndexPath> path;
    };
    // Headers, footers and the space before the start give no row; 74 falls in row 2 because row 1
    // has no height; each row covers its top but not its bottom, so 228 is past the end.
    const Case cases[] = {
        {0, std::nullopt},        {25, std::nullopt},  {30, IndexPath{0, 0}}, {73.9, IndexPath{0, 0}},
        {74, IndexPath{0, 2}},    {150, std::nullopt}, {160, std::nullopt},   {178, IndexPath{2, 0}},
        {227.9, IndexPath{2, 0}}, {228, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(layout.indexPathAt(c.y), c.path);
    }
    // Rows reaching into a stretch, zero-height rows left out.
    EXPECT_EQ(layout.rowsBetween(0, 80), (QList<IndexPath>{{0, 0}, {0, 2}}));
    EXPECT_EQ(layout.rowsBetween(100, 180), (QList<IndexPath>{{0, 2}, {0, 3}, {2, 0}}));
    // 148 to 178 holds only a footer and a header, and the rows ending at 148 or starting at 178
    // are not counted.
    EXPECT_EQ(layout.rowsBetween(148, 178), QList<IndexPath>{});
    EXPECT_EQ(layout.rowsBetween(1000, 1500), QList<IndexPath>{});
}

#include <gtest/gtest.h>

#include "Classes/App/CUIToolkit.h"

namespace {

TEST(CUIToolkitTest, HexColorReadsPairsAndOpacity)
{
    struct Case {
        const char* text;
        int red, green, blue;
        double alpha;
    };
    const Case cases[] = {
        {"#42b7ea", 66, 183, 234, 1.0},
        {"42B7EA", 66, 183, 234, 1.0},
        {"#42b7ea32", 66, 183, 234, 0.5},  // 0x32 = 50 of 100
        {"#42b7ea64", 66, 183, 234, 1.0},  // 0x64 = 100
        {"#42b7eaff", 66, 183, 234, 1.0},  // past opaque stays opaque
        {"##42b7ea", 66, 183, 234, 1.0},   // every "#" goes
        {"zz00ff", 0, 0, 255, 1.0},        // a pair that is not hex reads as 0
        {"4z0000", 4, 0, 0, 1.0},          // only the leading hex digits count
        {"#abc", 171, 12, 0, 1.0},         // missing pairs read as 0
        {"", 0, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        const QColor color = CUIToolkit::hexColor(QString::fromLatin1(c.text));
        EXPECT_EQ(color.red(), c.red) << c.text;
        EXPECT_EQ(color.green(), c.green) << c.text;
        EXPECT_EQ(color.blue(), c.blue) << c.text;
        EXPECT_NEAR(color.alphaF(), c.alpha, 0.001) << c.text;
    }
}

}  // namespace

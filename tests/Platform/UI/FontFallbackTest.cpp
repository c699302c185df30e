#include <gtest/gtest.h>

#include <QImage>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/FontFallback.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// Dark pixels in the columns [fromX, toX) of the picture.
int inkIn(const QImage& shot, int fromX, int toX)
{
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = std::max(0, fromX); x < std::min(shot.width(), toX); ++x)
            ink += qGray(shot.pixel(x, y)) < 160 ? 1 : 0;
    return ink;
}

}  // namespace

TEST(FontFallback, OnlyInklessGlyphsOfTheAppFamilyAreReported)
{
    // The app's family maps "℃" to a glyph without ink; letters, digits, Chinese and the degree
    // sign have ink; spaces are meant to be blank.
    EXPECT_TRUE(FontFallback::drawsEmpty(U'℃'));
    for (char32_t c : {U'2', U'C', U'°', U'晴', U'星', U' ', U'\u3000', U'\u200b', U'\n'})
        EXPECT_FALSE(FontFallback::drawsEmpty(c)) << quint32(c);
    EXPECT_TRUE(FontFallback::needed(QStringLiteral("气温 25℃")));
    EXPECT_FALSE(FontFallback::needed(QStringLiteral("气温 25°C")));

    const QList<QTextLayout::FormatRange> ranges = FontFallback::rangesFor(QStringLiteral("3℃℃~8℃"));
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].start, 1);
    EXPECT_EQ(ranges[0].length, 2);
    EXPECT_EQ(ranges[1].start, 5);
    EXPECT_EQ(ranges[1].length, 1);
    EXPECT_FALSE(FontFallback::fallbackFamilies().contains(Font::familyName()));
}

TEST(FontFallback, TheCelsiusSignDrawsInkAndTakesItsWidth)
{
    Window window;
    auto* page = new View(QRectF(0, 0, 320, 568));
    page->setBackgroundColor(Color::whiteColor());
    window.addSubview(page);
    UIDriver ui(&window);

    const Font font = Font::systemFontOfSize(30);
    const double digits = font.sizeOfText(QStringLiteral("25")).width();
    EXPECT_GT(font.sizeOfText(QStringLiteral("25℃")).width(), digits + 10);

    // Plain, with a range of its own font and colour, and shortened at the tail: the sign has ink
    // to the right of the digits every time.
    AttributedString attributed(QStringLiteral("25℃"));
    attributed.addFont(Font::boldSystemFontOfSize(30), 2, 1);
    struct Case {
        const char* name;
        AttributedString text;
        double width;
    };
    const Case cases[] = {
        {"plain", AttributedString(QStringLiteral("25℃")), 200},
        {"attributed", attributed, 200},
        {"elided", AttributedString(QStringLiteral("25℃ 晴转多云，东南风三级")), 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = new Label(QRectF(10, 100, c.width, 40));
        label->setFont(font);
        label->setTextColor(Color::blackColor());
        label->setAttributedText(c.text);
        page->addSubview(label);
        const QImage shot = ui.snapshot(label, 2.0);
        const int signFrom = int(std::ceil(digits * 2)) + 2;
        EXPECT_GT(inkIn(shot, signFrom, signFrom + 50), 40);
        delete label;
    }
}

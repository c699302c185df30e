#include <gtest/gtest.h>

#include <QImage>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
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

// Pixels of a clear colour (not a grey): the ink of a colour emoji, never that of the box a
// missing glyph draws.
int colouredIn(const QImage& shot)
{
    int coloured = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            coloured += c.hsvSaturation() > 60 && c.value() > 60 ? 1 : 0;
        }
    return coloured;
}

// A window showing a white page, the size of the phone's screen.
struct WhitePage {
    Window window;
    View* page = new View(QRectF(0, 0, 320, 568));
    WhitePage()
    {
        page->setBackgroundColor(Color::whiteColor());
        window.addSubview(page);
    }
};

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
    WhitePage screen;
    View* page = screen.page;
    UIDriver ui(&screen.window);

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

TEST(FontFallback, AnEmojiTypedIntoATextFieldIsDrawnNotTheBoxOfAMissingGlyph)
{
    WhitePage screen;
    View* page = screen.page;
    UIDriver ui(&screen.window);

    // What the rider typed, as the field shows it while they type and once they are done. A
    // character that no installed font has shows what the box of a missing glyph looks like.
    struct Shots {
        QImage editing;
        QImage done;
    };
    const auto typedInto = [&](const QString& text) {
        auto* field = new TextField(QRectF(15, 100, 120, 36));
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setFont(Font::systemFontOfSize(17));
        page->addSubview(field);
        Shots shots;
        EXPECT_TRUE(ui.tap(field));
        ui.typeText(text);
        EXPECT_EQ(field->text(), text);
        shots.editing = ui.snapshot(field, 2.0);
        page->endEditing(true);
        ui.pump();
        shots.done = ui.snapshot(field, 2.0);
        delete field;
        return shots;
    };
    const Shots bus = typedInto(QStringLiteral("🚌"));
    const Shots missing = typedInto(QString::fromUcs4(U"\U0010FFFD"));

    // A 17 pt emoji at two pixels a point covers a few hundred pixels in colour; the box, the
    // caret and the field's border are greys.
    for (const QImage* shot : {&bus.editing, &bus.done})
        EXPECT_GT(colouredIn(*shot), 150);
    for (const QImage* shot : {&missing.editing, &missing.done})
        EXPECT_LT(colouredIn(*shot), 20);
    EXPECT_NE(bus.done, missing.done);
}

/*
 * Parses colour hex text into integer channels and a 0..1 opacity, then scales them into a QColor.
 * Parsing never fails: unreadable parts become 0.
 */
#include "Platform/Core/HexColor.h"

#include <algorithm>

namespace {

// -1 marks a non-hex character, which ends the current pair.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The leading hex digits of the pair at `from`; 0 when there are none.
int hexPair(const QString& text, qsizetype from)
{
    int value = 0;
    // The loop is bounded by the text's end, so a short text gives partial or zero pairs: "ab"
    // gives red 171, with green and blue 0.
    for (qsizetype i = from; i < from + 2 && i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

namespace HexColor {

Components componentsFromHexText(const QString& text)
{
    QString hex = text;
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(QLatin1Char('#'));
    Components c;
    c.red = hexPair(hex, 0);
    c.green = hexPair(hex, 2);
    c.blue = hexPair(hex, 4);
    // Without an opacity pair the default 100 gives 1.0, while "ff" gives 255 / 100 = 2.55,
    // clamped to 1.0.
    c.alpha = std::clamp((hex.size() > 6 ? hexPair(hex, 6) : 100) / 100.0, 0.0, 1.0);
    return c;
}

QColor colorFromHexText(const QString& text)
{
    const Components c = componentsFromHexText(text);
    return QColor::fromRgbF(float(c.red / 255.0), float(c.green / 255.0), float(c.blue / 255.0), float(c.alpha));
}

}  // namespace HexColor

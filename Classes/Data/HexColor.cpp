/*
 * Turns colour text into a QColor one slot at a time. hexPair reads each two-character slot, and
 * hexDigit classifies one character.
 */
#include "Classes/Data/HexColor.h"

#include <algorithm>

namespace {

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
    // Stops at the end of the text or at the first non-hex character, so "7z" reads as 7 and a
    // slot past the end as 0.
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

QColor colorFromHexText(const QString& text)
{
    QString hex = text;
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(QLatin1Char('#'));
    const int red = hexPair(hex, 0);
    const int green = hexPair(hex, 2);
    const int blue = hexPair(hex, 4);
    // With no opacity pair the alpha is 100, fully opaque. For example, "FF000032" gives alpha
    // 0x32 = 50, which is 0.5. The clamp caps pairs above 0x64 at 1.
    const int alpha = hex.size() > 6 ? hexPair(hex, 6) : 100;
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0),
                            float(std::clamp(alpha / 100.0, 0.0, 1.0)));
}

}  // namespace HexColor

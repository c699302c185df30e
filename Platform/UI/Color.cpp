/*
 * Converts Color values to and from 0..255 integers, hex text and QColor. Components are kept as
 * given and clamped to 0..1 only when converted out.
 */
#include "Platform/UI/Color.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "Platform/Core/HexColor.h"

namespace {

int to255(double component)
{
    // Clamps, then rounds: 0.5 × 255 = 127.5 becomes 128, 1.3 becomes 255, and −0.2 becomes 0.
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

}  // namespace

Color Color::rgb(int red, int green, int blue, double alpha)
{
    // Only the colour components are scaled by 255; the alpha is stored as given.
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

Color Color::white(double white, double alpha)
{
    return {white, white, white, alpha};
}

Color Color::fromHex(const QString& text)
{
    const HexColor::Components c = HexColor::componentsFromHexText(text);
    return rgb(c.red, c.green, c.blue, c.alpha);
}

int Color::red255() const
{
    return to255(r);
}
int Color::green255() const
{
    return to255(g);
}
int Color::blue255() const
{
    return to255(b);
}

QString Color::hexText() const
{
    // Each component becomes two lowercase hexadecimal digits with zero padding, so 10 becomes
    // "0a" and 255 becomes "ff".
    return QStringLiteral("#%1%2%3")
        .arg(red255(), 2, 16, QLatin1Char('0'))
        .arg(green255(), 2, 16, QLatin1Char('0'))
        .arg(blue255(), 2, 16, QLatin1Char('0'));
}

QColor Color::toQColor() const
{
    QColor c;
    c.setRgbF(static_cast<float>(std::clamp(r, 0.0, 1.0)), static_cast<float>(std::clamp(g, 0.0, 1.0)),
              static_cast<float>(std::clamp(b, 0.0, 1.0)), static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

Color Color::fromQColor(const QColor& color)
{
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

bool Color::operator==(const Color& other) const
{
    // A 1e-6 tolerance per component lets colours produced by different arithmetic still compare
    // equal.
    auto near = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return near(r, other.r) && near(g, other.g) && near(b, other.b) && near(a, other.a);
}

#pragma once

#include <QColor>
#include <QString>

// Colours as the servers and our own tables write them: six hex digits (red, green, blue),
// optionally after "#", optionally followed by an opacity pair read as hex and divided by 100
// (so "64" is opaque, "32" is half). A pair that is not hex reads as 0, a missing pair too.
namespace HexColor {

QColor colorFromHexText(const QString& text);

}  // namespace HexColor

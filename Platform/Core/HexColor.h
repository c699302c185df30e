#pragma once

#include <QColor>
#include <QString>

// The one reading of a colour written as hex text, for the app and the UI layer alike: six
// hex digits (red, green, blue), every "#" removed when the text starts with one, optionally
// followed by an opacity pair read as hex and divided by 100 (so "64" is opaque, "32" is
// half, more stays opaque). Each pair counts its leading hex digits ("4z" reads as 4); a pair
// without any, or a missing pair, reads as 0.
namespace HexColor {

struct Components {
    int red = 0;       // 0..255
    int green = 0;     // 0..255
    int blue = 0;      // 0..255
    double alpha = 1;  // 0..1
};

Components componentsFromHexText(const QString& text);
QColor colorFromHexText(const QString& text);

}  // namespace HexColor

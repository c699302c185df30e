/*
 * Turns a hex colour text into a QColor by handing it to HexColor.
 */
#include "Classes/App/CUIToolkit.h"

#include "Platform/Core/HexColor.h"

QColor CUIToolkit::hexColor(const QString& text)
{
    return HexColor::colorFromHexText(text);
}

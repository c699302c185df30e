#include "Classes/App/CUIToolkit.h"

#include "Classes/Data/HexColor.h"

QColor CUIToolkit::hexColor(const QString& text)
{
    return HexColor::colorFromHexText(text);
}

/*
 * Clamps each requested range into the text and appends it as a run carrying only a font or only a
 * colour; runs stack in call order and are never merged.
 */
#include "Platform/UI/AttributedString.h"

#include <algorithm>

namespace {

// Example: for a 5-unit text, start 3 with length 10 becomes start 3, length 2. Start 7 becomes 5
// with length 0, so nothing is added.
bool clampRange(int textLength, int& start, int& length)
{
    start = std::clamp(start, 0, textLength);
    length = std::clamp(length, 0, textLength - start);
    return length > 0;
}

}  // namespace

void AttributedString::addFont(const Font& font, int start, int length)
{
    if (!clampRange(this->length(), start, length))
        return;
    Run run;
    run.start = start;
    run.length = length;
    run.font = font;
    _runs.append(run);
}

void AttributedString::addColor(const Color& color, int start, int length)
{
    if (!clampRange(this->length(), start, length))
        return;
    Run run;
    run.start = start;
    run.length = length;
    run.color = color;
    _runs.append(run);
}

#pragma once

#include <QString>

#include "Platform/UI/View.h"

class Label;

// The white band at the top of the journey screens: the start and end markers joined by a
// dotted line, the two names and the divider between them, with a light shadow below.
class JourneyHeaderView : public View {
    Q_OBJECT
public:
    static constexpr double kHeight = 80;
    static constexpr double kLabelWidth = 300;
    // Beside the solution list's swap button, centred at x 280, the names stop short of it.
    static constexpr double kLabelWidthBesideSwap = 220;

    JourneyHeaderView(double width, const QString& start, const QString& end, double labelWidth = kLabelWidth);

    Label* startLabel() const { return _startLabel; }
    Label* endLabel() const { return _endLabel; }

private:
    Label* _startLabel = nullptr;
    Label* _endLabel = nullptr;
};

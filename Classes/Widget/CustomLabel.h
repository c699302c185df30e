#pragma once

#include "Platform/UI/Label.h"

// A label whose text keeps 20 points clear at its left: the text is drawn in the bounds moved
// 20 points to the right and narrowed by as much, so it never reaches the right edge either.
class CustomLabel : public Label {
    Q_OBJECT
public:
    static constexpr double kLeftInset = 20;

    using Label::Label;

    // Where the text goes in a label of the given rectangle.
    static QRectF textRect(const QRectF& rect);

protected:
    void drawTextInRect(QPainter& painter, const QRectF& rect) override;
};

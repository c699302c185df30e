#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

// A half-point line along the bottom of a one-point-high view (a separator), or along the
// right edge of a one-point-wide one (a divider).
class HairlineView : public View {
    Q_OBJECT
public:
    HairlineView();
    void setColor(const Color& color);

protected:
    void drawContent(QPainter& painter) override;

private:
    Color _color = Color::rgb(200, 199, 204);
};

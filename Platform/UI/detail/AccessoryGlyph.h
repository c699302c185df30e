#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

// The small drawn marks of table cells: the disclosure chevron, the check mark, the info
// circle, and the red minus of edit mode.
class AccessoryGlyph : public View {
    Q_OBJECT
public:
    enum class Kind { Disclosure, Checkmark, Detail, DeleteControl };
    explicit AccessoryGlyph(Kind kind);
    Kind kind() const { return _kind; }
    static QSizeF sizeFor(Kind kind);
    void setColor(const Color& color);

protected:
    void drawContent(QPainter& painter) override;

private:
    Kind _kind;
    Color _color;
};

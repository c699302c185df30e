#pragma once

#include "Platform/UI/View.h"

class Label;

// The header or footer a table makes for a section title: a light bar with the title in a
// plain table; grey small text above (or below) the rows in a grouped one.
class TableHeaderView : public View {
    Q_OBJECT
public:
    TableHeaderView(const QString& title, bool grouped, bool header);
    Label* titleLabel() const { return _label; }
    void layoutSubviews() override;

private:
    Label* _label;
    bool _grouped;
    bool _header;
};

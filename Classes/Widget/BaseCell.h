#pragma once

#include "Platform/UI/TableViewCell.h"

// The base of the app's table cells: a selected row shows the app's light grey.
class BaseCell : public TableViewCell {
    Q_OBJECT
public:
    explicit BaseCell(TableViewCellStyle style = TableViewCellStyle::Default, const QString& reuseIdentifier = QString());

    void setSelected(bool selected, bool animated = false) override;

    static Color selectedBackgroundColor() { return Color::rgb(241, 241, 241); }
};

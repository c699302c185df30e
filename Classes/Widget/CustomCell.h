#pragma once

#include "Platform/UI/TableViewCell.h"

class Button;
class Label;

// A row with a two-line label left of a disclosure button. No screen of the app makes one.
class CustomCell : public TableViewCell {
    Q_OBJECT
public:
    explicit CustomCell(TableViewCellStyle style = TableViewCellStyle::Default,
                        const QString& reuseIdentifier = QString());

    Label* myLabel() const { return _myLabel; }
    // Never made by the cell itself: a caller that wants one sets it.
    Button* disclosureButton() const { return _disclosureButton; }
    void setDisclosureButton(Button* button);

    void layoutSubviews() override;

    // The side drawer's right inset of the cell (none in this app).
    static constexpr double kRightDrawerInset = 0;

private:
    Label* _myLabel = nullptr;
    Button* _disclosureButton = nullptr;
};

#pragma once

#include "Classes/Widget/BaseCell.h"

class Label;

// A line of the station detail's list: a white card, inset 7 points at the sides and 2 at top
// and bottom, with the line's name and its first and last departures below it.
class NewStaSelectTableCell : public BaseCell {
    Q_OBJECT
public:
    explicit NewStaSelectTableCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                   const QString& reuseIdentifier = QString());

    Label* lineName() const { return _lineName; }
    Label* fstAndLastTime() const { return _fstAndLastTime; }

    // The table's frame for the row, inset: (x + 7, y + 2, width - 14, height - 4).
    void setFrame(const QRectF& frame) override;
    static QRectF insetFrame(const QRectF& frame);

private:
    Label* _lineName = nullptr;
    Label* _fstAndLastTime = nullptr;
};

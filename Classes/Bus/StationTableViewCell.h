#pragma once

#include "Classes/Widget/BaseCell.h"

class Label;

// A line at a station in one row: the line's name on the left, its first and its last
// departure on the right, one above the other.
class StationTableViewCell : public BaseCell {
    Q_OBJECT
public:
    explicit StationTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                  const QString& reuseIdentifier = QString());

    Label* lineName() const { return _lineName; }
    Label* fromTime() const { return _fromTime; }
    Label* toTime() const { return _toTime; }

    void layoutSubviews() override;

private:
    Label* _lineName = nullptr;
    Label* _fromTime = nullptr;
    Label* _toTime = nullptr;
};

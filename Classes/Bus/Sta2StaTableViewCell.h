#pragma once

#include "Classes/Widget/BaseCell.h"

class Label;

// The card of a journey with one transfer in the solution list: its number, the lines of the
// first leg, the transfer station and the lines of the second leg.
class Sta2StaTableViewCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 80;

    explicit Sta2StaTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                  const QString& reuseIdentifier = QStringLiteral("Sta2StaTableViewCell"));

    // Cards stand 10 points in from each side of the list.
    void setFrame(const QRectF& frame) override;

    Label* solutionId = nullptr;
    Label* fromLineName = nullptr;
    Label* switchStation = nullptr;
    Label* toLineName = nullptr;
};

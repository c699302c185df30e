#pragma once

#include "Classes/Widget/BaseCell.h"

class Label;

// The card of a direct journey in the solution list: "直达" and the lines that go there.
class Sta2StaThroughTableViewCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 44;

    explicit Sta2StaThroughTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                         const QString& reuseIdentifier
                                         = QStringLiteral("ThroughSta2StaTableViewCell"));

    // Cards stand 10 points in from each side of the list.
    void setFrame(const QRectF& frame) override;

    Label* solutionId = nullptr;
    Label* solutionLine = nullptr;
};

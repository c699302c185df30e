#pragma once

#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Widget/BaseCell.h"

class ImageView;
class Label;
class View;

// A station row of the line screen: the line joining the stations on the left, the row number,
// the station's bubble with its name and the counts of buses standing there and running to it.
class StaSelectTableViewCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 50;

    explicit StaSelectTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                    const QString& reuseIdentifier = QStringLiteral("StaSelectTableViewCell"));

    void showRow(const StaSelectRules::StationRow& row);
    void setHighlighted(bool highlighted, bool animated = false) override;
    void setSelected(bool selected, bool animated = false) override;

    Label* staName = nullptr;
    Label* tableNo = nullptr;
    ImageView* statusLeftImg = nullptr;
    ImageView* statusRightImg = nullptr;
    Label* statusLeftLabel = nullptr;
    Label* statusRightLabel = nullptr;
    ImageView* backGroundImv = nullptr;
    View* imageLeftView = nullptr;

private:
    void showBubble(bool highlighted);
};

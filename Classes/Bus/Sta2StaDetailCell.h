#pragma once

#include "Classes/Widget/BaseCell.h"

class ImageView;
class Label;
class View;

// A 44-point row of a plan's route: an icon at the left, the route column (upper and lower
// segment, solid or dotted, and a middle icon), the text, the status and the bottom line.
class Sta2StaDetailCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 44;
    enum class Segment { None, Solid, Dotted };

    explicit Sta2StaDetailCell(TableViewCellStyle style = TableViewCellStyle::Default,
                               const QString& reuseIdentifier = QStringLiteral("Sta2StaDetailCell"));

    // Rows stand 10 points in from each side of the route.
    void setFrame(const QRectF& frame) override;

    void setGetUpStationInfo(const QString& stationName);
    // The name in 18 and " 开往<terminus>" in 12 (the name alone without a terminus); the icons
    // only in the section's first row.
    void setLineInfo(const QString& lineName, const QString& terminus, int interval, int row);
    void setTransferStationInfo(const QString& stationName);
    void setGetDownStationInfo(const QString& stationName);
    void setWalk2StationInfo(const QString& stationName);
    void setStation2WalkInfo(const QString& stationName);
    // Row 0: the start's name; row 1: the walking text.
    void setPoi2StationWalkInfo(const QString& startName, const QString& walking, int row);
    // Row 0: the walking text; row 1: the end's name.
    void setStation2PoiWalkInfo(const QString& walking, const QString& endName, int row);

    Label* labelLineName = nullptr;
    Label* labelStatus = nullptr;
    ImageView* imageViewLeft = nullptr;
    ImageView* imageViewTop = nullptr;
    ImageView* imageViewMiddle = nullptr;
    ImageView* imageViewBottom = nullptr;
    View* bottomLine = nullptr;
    Segment upper = Segment::None;
    Segment lower = Segment::None;

private:
    struct Parts {
        QString text;
        bool walking = false;
        QString left;
        QString middle;
        Segment upper = Segment::None;
        Segment lower = Segment::None;
        QString status;
        bool bottomLine = true;
        bool tappable = false;
        QString words;  // what a screen reader hears, where the pictures mean more than the text
    };
    void show(const Parts& parts);
    // `role` says in words what the middle picture shows: "上车", "换乘", "下车", "起点", "终点".
    void showStation(const QString& name, const QString& role, const QString& middle, Segment up, Segment down,
                     bool line);
    void showWalk(const QString& walking, bool line);
    static void showSegment(ImageView* view, Segment segment);

    double _cellH = kRowHeight;
    double _cellW = 320;
};

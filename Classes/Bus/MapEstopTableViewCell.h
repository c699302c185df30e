#pragma once

#include "Classes/Data/Model/LineInSta.h"
#include "Classes/Widget/SlideActCell.h"

class ImageView;
class Label;

// A line at the chosen station on the station map: name, direction, first and last departure,
// how many stations away the next bus is, and a mark for a favourite direction. Swiped right it
// flips the direction, swiped left it keeps or drops the favourite.
class MapEstopTableViewCell : public SlideActCell {
    Q_OBJECT
public:
    explicit MapEstopTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                   const QString& reuseIdentifier = QString());

    void setContent(const LineInSta& line);
    // Inset 7 points at the sides and 2 at top and bottom.
    void setFrame(const QRectF& frame) override;

    Label* labelLineName() const { return _labelLineName; }
    Label* labelDirect() const { return _labelDirect; }
    Label* labelFirstLastTime() const { return _labelFirstLastTime; }
    Label* labelLasted() const { return _labelLasted; }
    ImageView* imageViewCollection() const { return _imageViewCollection; }

private:
    Label* _labelLineName = nullptr;
    Label* _labelDirect = nullptr;
    Label* _labelFirstLastTime = nullptr;
    Label* _labelLasted = nullptr;
    ImageView* _imageViewCollection = nullptr;
};

#pragma once

#include "Classes/Widget/BaseCell.h"

class ImageView;
class Label;
class View;

// A favourite station row (53 points): the name, the time it was kept, an arrow, and a thin
// line along the bottom.
class BaseCollectionCell : public BaseCell {
    Q_OBJECT
public:
    explicit BaseCollectionCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                const QString& reuseIdentifier = QString());

    Label* labelName = nullptr;
    Label* labelTime = nullptr;
    Label* labelExtend = nullptr;
    View* separateLine = nullptr;
    ImageView* accessIconView = nullptr;
};

// A favourite line row as once designed: its parts are declared, but only the frame is set and
// no list draws with it (the favourite lines list uses the plain cell).
class LineCollTableViewCell : public BaseCell {
    Q_OBJECT
public:
    explicit LineCollTableViewCell(const QRectF& frame);

    Label* labelLineInfo = nullptr;
    Label* labelStation = nullptr;
    Label* labelSaveTime = nullptr;
    ImageView* accessIconView = nullptr;
};

// A favourite journey row (64 points): start over end beside a link picture, the transfer
// station (or "直达") and the time it was kept.
class Sta2StaCollTableViewCell : public BaseCell {
    Q_OBJECT
public:
    explicit Sta2StaCollTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QString());

    Label* fromSta = nullptr;
    Label* toSta = nullptr;
    Label* typeId_SwitchName = nullptr;
    ImageView* typeImgv = nullptr;
    Label* saveTime = nullptr;
    ImageView* accessIconView = nullptr;
};

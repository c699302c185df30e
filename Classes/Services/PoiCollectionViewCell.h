#pragma once

#include <QPointer>

#include "Classes/Data/Model/CustomPoi.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

// One tile of the hub-point grid: the kind's colour, its big picture and the name; the rider's
// own places carry an edit button at the top right.
class PoiCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
public:
    explicit PoiCollectionViewCell(const QRectF& frame = QRectF());

    void setUI(const CustomPoi& poi);
    const CustomPoi& poi() const { return _poi; }

    QPointer<Label> label;
    QPointer<ImageView> imageView;
    QPointer<Button> editBtn;

private:
    void onClick();

    CustomPoi _poi;
};

#pragma once

#include <QPointer>

#include "Platform/Map/MapTapView.h"

class MapView;
class AnnotationView;

// The bubble over a selected pin: its title (and subtitle) between the pin view's left and
// right accessory views, with a tail pointing down at the pin. Part of the map's own view tree.
class CalloutView : public MapTapView {
    Q_OBJECT
public:
    explicit CalloutView(MapView* map);

    // Lays itself out for the pin view and takes its accessory views in.
    void showFor(AnnotationView* view);
    // Hands the accessory views back to their pin view.
    void release();
    AnnotationView* annotationView() const { return _owner; }
    QString title() const { return _title; }

    static constexpr double kTail = 8;

protected:
    void drawContent(QPainter& painter) override;
    void tapped() override;

private:
    QPointer<MapView> _map;
    QPointer<AnnotationView> _owner;
    QPointer<View> _left;
    QPointer<View> _right;
    QString _title;
    QString _subtitle;
    QRectF _textRect;
};

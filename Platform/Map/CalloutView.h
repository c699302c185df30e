#pragma once

#include <QPointer>

#include "Platform/Map/MapTapView.h"

class MapView;
class AnnotationView;

// Where a callout of `size` stands over a pin whose frame is `pin`, in a map `mapWidth` points
// wide: centred above the pin, moved sideways to stay `kCalloutEdgeMargin` inside the map's
// edges; `tailX` (in the callout) keeps its pointer over the pin's centre. Only a pin closer to
// an edge than the pointer can reach pushes the bubble past that margin.
struct CalloutPlacement {
    QPointF origin;
    double tailX = 0;
};
constexpr double kCalloutEdgeMargin = 4;
CalloutPlacement calloutPlacement(const QRectF& pin, const QSizeF& size, double mapWidth);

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
    // Where the pointer meets the pin, from the callout's left edge.
    double tailX() const { return _tailX; }
    void setTailX(double x);

    static constexpr double kTail = 8;
    static constexpr double kCorner = 7;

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
    double _tailX = 0;
};

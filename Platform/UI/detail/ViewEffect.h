#pragma once

#include <QGraphicsEffect>

#include "Platform/UI/Transform.h"

// How a view's widget is drawn when it is not drawn plainly: at an opacity below 1, or scaled
// about its centre. The widget (with its children) is drawn into a snapshot first, and the
// snapshot is drawn scaled, so a scaled view may reach past its own rectangle (never past its
// superview's).
class ViewEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit ViewEffect(QObject* parent = nullptr);

    void setOpacity(double opacity);
    double opacity() const { return _opacity; }
    void setTransform(const ViewTransform& transform);
    ViewTransform transform() const { return _transform; }
    // Whether plain drawing would look the same (the effect can go).
    bool isNeutral() const { return _opacity >= 0.999 && _transform.isIdentity(); }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double _opacity = 1;
    ViewTransform _transform;
};

#pragma once

#include "Platform/UI/GestureRecognizer.h"

// Begins when the touch moves 10 points; reports the translation since then.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    PanGestureRecognizer() = default;
    QPointF translationInView(const View* view) const;
    void setTranslation(const QPointF& translation, const View* view);
    // Points per second, from the last moves.
    QPointF velocityInView(const View* view) const;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void reset() override;

private:
    QPointF _translationBase;
    QPointF _velocity;
    qint64 _lastMoveMs = 0;
};

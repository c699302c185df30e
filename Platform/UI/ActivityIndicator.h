/*
 * The spinner view and its three styles. Gray draws gray and the others white. WhiteLarge takes 37
 * points and the others 20, applied only while the frame is empty. The timer, phase and flags are
 * shared between the start and stop calls and the drawing.
 */
#pragma once

#include <QTimer>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinning wheel. Hidden while stopped unless hidesWhenStopped is off.
class ActivityIndicator : public View {
    Q_OBJECT
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return _style; }
    void setStyle(ActivityIndicatorStyle style);
    Color color() const { return _color; }
    void setColor(const Color& color);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return _animating; }
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

protected:
    bool defaultIsAccessibilityElement() const override;
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;

    void drawContent(QPainter& painter) override;

private:
    ActivityIndicatorStyle _style;
    Color _color;
    bool _animating = false;
    // On by default, so a new indicator stays hidden until it is started.
    bool _hidesWhenStopped = true;
    // The tick drawn dimmest, from 0 to 11.
    int _phase = 0;
    QTimer _timer;
};

/*
 * Declares a View that cannot be touched and paints a progress fraction kept within [0, 1] in two
 * tints. By default these are a blue fill over a translucent grey track, and drawContent paints
 * them after each setter asks for a redraw.
 */
#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

// A thin horizontal bar filled from the left by its progress (0 to 1, clamped).
class ProgressView : public View {
    Q_OBJECT
public:
    explicit ProgressView(const QRectF& frame = QRectF());

    double progress() const { return _progress; }
    void setProgress(double progress);
    Color progressTintColor() const { return _progressTint; }
    void setProgressTintColor(const Color& color);
    Color trackTintColor() const { return _trackTint; }
    void setTrackTintColor(const Color& color);

protected:
    void drawContent(QPainter& painter) override;

private:
    double _progress = 0;
    Color _progressTint = Color::rgb(0, 122, 255);
    Color _trackTint = Color::rgb(183, 183, 183, 0.6);
};

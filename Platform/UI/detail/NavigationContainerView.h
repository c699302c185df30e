#pragma once

#include <functional>

#include "Platform/UI/View.h"

class NavigationBar;

// The view of a navigation controller: paints the bar's tint behind the status bar and lays
// out the bar and the top screen when its size changes.
class NavigationContainerView : public View {
    Q_OBJECT
public:
    NavigationContainerView(const QRectF& frame, std::function<void()> layout);
    void setBar(NavigationBar* bar) { _bar = bar; }
    void layoutSubviews() override;

protected:
    void drawContent(QPainter& painter) override;

private:
    NavigationBar* _bar = nullptr;
    std::function<void()> _layout;
};

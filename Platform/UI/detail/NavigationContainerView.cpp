/*
 * Paints the navigation bar's tint into the status-bar strip while the bar shows, and hands each
 * relayout to the callback its controller supplies.
 */
#include "Platform/UI/detail/NavigationContainerView.h"

#include <QPainter>

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Screen.h"

NavigationContainerView::NavigationContainerView(const QRectF& frame, std::function<void()> layout)
    : View(frame), _layout(std::move(layout))
{
    setBackgroundColor(Color::whiteColor());
}

void NavigationContainerView::layoutSubviews()
{
    if (_layout)
        _layout();
}

void NavigationContainerView::drawContent(QPainter& painter)
{
    // With no bar set, or with the bar hidden, only the white background shows there.
    if (_bar && !_bar->isHidden())
        painter.fillRect(QRectF(0, 0, width(), Screen::statusBarHeight()), _bar->barTintColor().toQColor());
}

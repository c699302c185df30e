/*
 * Draws a centred row of 7-point dots 9 points apart and turns a tap into a one-page step. The
 * page count and current page are clamped on every set, keeping the current page within 0 .. pages
 * - 1, or 0 when there are no pages. Hiding for a single page is tracked in its own flag, apart
 * from other hiding. A tap's x is compared with the current dot's centre to decide the direction.
 */
#include "Platform/UI/PageControl.h"

#include <QPainter>
#include <algorithm>

namespace {

const double kDot = 7;
const double kGap = 9;

}  // namespace

PageControl::PageControl(const QRectF& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages)
{
    _pages = std::max(0, pages);
    // Shrinking the count pulls the current page in: current page 5 with 3 pages becomes 2.
    _current = std::clamp(_current, 0, std::max(0, _pages - 1));
    updateVisibility();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    _current = std::clamp(page, 0, std::max(0, _pages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    _hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    // setHidden is called only when this rule's own result flips. A hide set elsewhere is
    // therefore left alone when the page count changes but the result stays the same.
    const bool hide = _hidesForSinglePage && _pages <= 1;
    if (hide == _hiddenForSinglePage)
        return;
    _hiddenForSinglePage = hide;
    setHidden(hide);
}

void PageControl::setPageIndicatorTintColor(const Color& color)
{
    _tint = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color)
{
    _currentTint = color;
    setNeedsDisplay();
}

QSizeF PageControl::sizeForNumberOfPages(int pages) const
{
    // Counts a gap for every dot, 16 points each. Five pages give 80 by 37, which is 9 wider than
    // the drawn row of 5*7 + 4*9 = 71.
    return QSizeF(std::max(0, pages) * (kDot + kGap), 37);
}

QPointF PageControl::centerOfDot(int page) const
{
    // The row is centred. With 3 pages the row is 3*7 + 2*9 = 39 wide; in a 100-point-wide control
    // x0 = 30.5, so dot 1's centre is at 30.5 + 16 + 3.5 = 50.
    const double rowWidth = _pages * kDot + std::max(0, _pages - 1) * kGap;
    const double x0 = (width() - rowWidth) / 2;
    return QPointF(x0 + page * (kDot + kGap) + kDot / 2, height() / 2);
}

void PageControl::touchesEnded(const Touch& touch)
{
    // Only a tracked touch that ends inside the control's bounds, on an enabled control with
    // pages, can change the page.
    if (isTracking() && isEnabled() && _pages > 0 && bounds().contains(touch.locationInView(this))) {
        const double x = touch.locationInView(this).x();
        const double dot = centerOfDot(_current).x();
        // Steps one page toward the side of the current dot where the touch ended, then clamps. A
        // tap exactly on the centre, or past either end, leaves the page as it was and falls
        // through.
        const int page = std::clamp(x > dot ? _current + 1 : (x < dot ? _current - 1 : _current), 0, _pages - 1);
        if (page != _current) {
            _current = page;
            setNeedsDisplay();
            // Control::touchesEnded runs once on each path; on a page change it runs before
            // ValueChanged is sent.
            Control::touchesEnded(touch);
            sendActionsForControlEvents(ControlEventValueChanged);
            return;
        }
    }
    Control::touchesEnded(touch);
}

void PageControl::drawContent(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < _pages; ++i) {
        // The current page's dot gets the current tint; every other dot gets the plain tint.
        p.setBrush((i == _current ? _currentTint : _tint).toQColor());
        const QPointF c = centerOfDot(i);
        p.drawEllipse(c, kDot / 2, kDot / 2);
    }
}

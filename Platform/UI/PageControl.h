#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"

// A row of dots, one per page, the current one filled. A tap right of the current dot moves
// one page on, left of it one page back, and sends ValueChanged; setting the page in code sends
// nothing. The owner scrolls its pager to the new page.
class PageControl : public Control {
    Q_OBJECT
public:
    explicit PageControl(const QRectF& frame = QRectF());

    int numberOfPages() const { return _pages; }
    void setNumberOfPages(int pages);
    // Kept within 0 .. numberOfPages - 1.
    int currentPage() const { return _current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return _hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    Color pageIndicatorTintColor() const { return _tint; }
    void setPageIndicatorTintColor(const Color& color);
    Color currentPageIndicatorTintColor() const { return _currentTint; }
    void setCurrentPageIndicatorTintColor(const Color& color);

    // The centre of a page's dot, in the control's coordinates.
    QPointF centerOfDot(int page) const;
    QSizeF sizeForNumberOfPages(int pages) const;
    void touchesEnded(const Touch& touch) override;

protected:
    QString defaultAccessibilityLabel() const override;
    QString defaultAccessibilityValue() const override;
    unsigned defaultAccessibilityTraits() const override;
    void drawContent(QPainter& painter) override;

private:
    void updateVisibility();

    int _pages = 0;
    int _current = 0;
    bool _hidesForSinglePage = false;
    bool _hiddenForSinglePage = false;
    Color _tint = Color::white(1, 0.35);
    Color _currentTint = Color::whiteColor();
};

#pragma once

#include <QPointer>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/ScrollViewDelegate.h"
#include "Platform/UI/View.h"

class ScrollView;
class PanGestureRecognizer;
class RefreshControl;
class QAbstractAnimation;

// A view whose content is larger than itself: dragged with the mouse (a pan) or moved by the
// wheel; bounces at the edges, pages when paging is on. Subviews are placed in content
// coordinates; bounds().topLeft() is the content offset.
//
// scrollViewDidEndDecelerating comes only after the rider moved the content (a drag or the
// wheel), never after an offset set in code: an animated setContentOffset ends with
// scrollViewDidEndScrollingAnimation instead. From the start of a drag until the content rests
// the main thread is in tracking mode (Default-mode timers wait, see Timer).
class ScrollView : public View {
    Q_OBJECT
public:
    explicit ScrollView(const QRectF& frame = QRectF());
    ~ScrollView() override;

    QSizeF contentSize() const { return _contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return bounds().topLeft(); }
    void setContentOffset(const QPointF& offset, bool animated = false);
    EdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(const EdgeInsets& inset);
    void scrollRectToVisible(const QRectF& rect, bool animated);
    // An animated setContentOffset is still moving the content.
    bool isAnimatingContentOffset() const;

    bool isScrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return _pagingEnabled; }
    void setPagingEnabled(bool enabled) { _pagingEnabled = enabled; }
    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }
    bool alwaysBounceVertical() const { return _alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { _alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return _alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { _alwaysBounceHorizontal = on; }
    bool showsVerticalScrollIndicator() const { return _showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return _showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { _showsHorizontal = shows; }

    bool isDragging() const { return _dragging; }
    bool isDecelerating() const { return _decelerating; }

    ScrollViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    PanGestureRecognizer* panGestureRecognizer() const { return _pan; }

    // Pull-to-refresh above the content (owned by the scroll view; nullptr removes it). The
    // scroll view tells it of every scroll and drag end, so screens need not forward them.
    RefreshControl* refreshControl() const;
    void setRefreshControl(RefreshControl* control);

    // The offsets the content may rest at.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;

    // One step of the mouse wheel, in points.
    void scrollByWheel(const QPointF& delta);
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

protected:
    // Called after every change of the offset (before the delegate hears of it).
    virtual void contentOffsetDidChange() {}
    void drawContent(QPainter& painter) override;

private:
    void handlePan(GestureRecognizer* recognizer);
    void settle(const QPointF& velocity);
    QPointF clamped(const QPointF& offset) const;
    void applyOffset(const QPointF& offset);
    void stopAnimation();
    void updateTracking();

    QSizeF _contentSize;
    EdgeInsets _contentInset;
    bool _scrollEnabled = true;
    bool _pagingEnabled = false;
    bool _bounces = true;
    bool _alwaysBounceVertical = false;
    bool _alwaysBounceHorizontal = false;
    bool _showsVertical = true;
    bool _showsHorizontal = true;
    bool _dragging = false;
    bool _decelerating = false;
    bool _tracking = false;
    QPointer<RefreshControl> _refreshControl;
    QPointF _dragStartOffset;
    PanGestureRecognizer* _pan = nullptr;
    DelegateRef<ScrollViewDelegate> _delegate;
    QPointer<QAbstractAnimation> _animation;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/View.h"

class BarButtonItem;
class Popover;
class PopoverBackdrop;
class PopoverBubble;
class ViewController;

// Where a popover's arrow may point (bit flags; Up | Down is 3).
enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1u << 0,
    PopoverArrowDirectionDown = 1u << 1,
    PopoverArrowDirectionLeft = 1u << 2,
    PopoverArrowDirectionRight = 1u << 3,
    PopoverArrowDirectionAny = 15u,
    PopoverArrowDirectionUnknown = 0u,
};

// The look of a popover: a bubble drawn by a stretchable background image, and an arrow image
// per direction.
struct PopoverLook {
    // Stretched by its caps over the bubble and the background margins around it.
    Image background;
    // How far the background image reaches past the bubble (room for its shadow).
    EdgeInsets backgroundMargins;
    // Between the bubble's edge and the content.
    EdgeInsets contentMargins;
    // The least distance between the arrow and the bubble's rounded corners.
    double arrowMargin = 4;
    Image arrowUp;
    Image arrowDown;
    Image arrowLeft;
    Image arrowRight;

    // The app's own: a dark bubble ("popoverBg", margins 13, caps 31) with its arrows.
    static PopoverLook standard();
};

// Optional callbacks of a popover.
class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    // Asked when the rider touches outside the popover.
    virtual bool popoverControllerShouldDismissPopover(Popover*) { return true; }
    // Told after a touch outside closed it (not after dismissPopoverAnimated).
    virtual void popoverControllerDidDismissPopover(Popover*) {}
};

// A content screen in a bubble whose arrow points at what opened it (the tool menu of the
// detail screens, opened from a bar button). It shows above the screen; a touch outside it
// closes it unless the touch lands on a passthrough view, which then works as usual. The
// popover owns its content controller.
class Popover : public QObject {
    Q_OBJECT
public:
    explicit Popover(ViewController* content, QObject* parent = nullptr);
    ~Popover() override;

    ViewController* contentViewController() const;
    QSizeF popoverContentSize() const { return _contentSize; }
    void setPopoverContentSize(const QSizeF& size);
    PopoverLook look() const { return _look; }
    void setLook(const PopoverLook& look);
    QList<View*> passthroughViews() const;
    void setPassthroughViews(const QList<View*>& views);
    PopoverDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(PopoverDelegate* delegate) { _delegate = delegate; }

    // Shows the popover pointing at the bar button (in the key window). Up is chosen when the
    // content fits below the button, else Down, among the allowed directions.
    void presentFromBarButtonItem(BarButtonItem* item, unsigned arrowDirections, bool animated);
    // The same for a rectangle of a view.
    void presentFromRect(const QRectF& rect, View* inView, unsigned arrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const;
    // The direction the arrow points now (Unknown while not shown).
    PopoverArrowDirection arrowDirection() const { return _direction; }
    // The bubble in window coordinates, and the point the arrow's tip touches.
    QRectF bubbleFrameInWindow() const { return _bubbleInWindow; }
    QPointF arrowTipInWindow() const { return _arrowTip; }

private:
    friend class PopoverBackdrop;
    void touchedOutside();
    void layOut(const QRectF& anchorInWindow, unsigned directions);

    QPointer<ViewController> _content;
    QSizeF _contentSize = QSizeF(320, 320);
    PopoverLook _look;
    QList<QPointer<View>> _passthrough;
    DelegateRef<PopoverDelegate> _delegate;
    QPointer<PopoverBackdrop> _backdrop;
    QPointer<PopoverBubble> _bubble;
    PopoverArrowDirection _direction = PopoverArrowDirectionUnknown;
    bool _dismissing = false;  // fading out
    QRectF _bubbleInWindow;
    QPointF _arrowTip;
};

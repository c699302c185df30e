/*
 * Shows a view controller's view in a bubble with an arrow pointing at a rect, above a backdrop
 * that covers the window. presentFromRect builds the backdrop and bubble once, lays the bubble out
 * against the anchor, adds the backdrop to the window and runs the content's appearance calls.
 * layOut picks up or down and places the body, arrow and content holder. The backdrop takes every
 * touch except those over passthrough views and reports them to touchedOutside, which asks the
 * delegate and then dismisses. Dismissal fades the bubble, then removes the backdrop and ends the
 * content's disappearance, guarding against deletion or reshowing meanwhile.
 */
#include "Platform/UI/Popover.h"

#include <QPainter>
#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

// Takes the touches of the whole window while the popover shows, except on passthrough views.
class PopoverBackdrop : public View {
public:
    PopoverBackdrop(Popover* popover, const QRectF& frame) : View(frame), _popover(popover) {}
    View* hitTest(const QPointF& point) override
    {
        if (_popover) {
            for (View* view : _popover->passthroughViews()) {
                // A passthrough view counts only while it and all its superviews are unhidden and
                // it is in a window; its bounds are compared in window coordinates.
                if (isShown(view) && view->convertRectToView(view->bounds(), nullptr).contains(point))
                    return nullptr;  // the window finds the view below
            }
        }
        return View::hitTest(point);
    }
    // Every touch on the backdrop ends here: a touch that begins reports a touch outside, and the
    // rest are swallowed.
    void touchesBegan(const Touch&) override
    {
        if (_popover)
            _popover->touchedOutside();
    }
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}
    bool accessibilityViewIsModal() const override { return true; }
    // As a touch outside the bubble.
    bool cancelByRider() override
    {
        // Returns false when the popover is not showing or is already fading out, so a second
        // cancel does not dismiss again.
        if (!_popover || !_popover->isPopoverVisible() || _popover->_dismissing)
            return false;
        _popover->touchedOutside();
        return true;
    }

private:
    // Any hidden view in the chain hides the whole view.
    static bool isShown(const View* view)
    {
        for (const View* v = view; v; v = v->superview())
            if (v->isHidden())
                return false;
        return view->window() != nullptr;
    }
    QPointer<Popover> _popover;
};

// The bubble with its arrow; the content sits in a clipping holder inside it.
class PopoverBubble : public View {
public:
    PopoverBubble() : View(QRectF())
    {
        holder = new View();
        holder->setClipsToBounds(true);
        addSubview(holder);
    }
    // Empty overrides: touches on the bubble's own area do nothing.
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}

    View* holder = nullptr;
    PopoverLook look;
    QRectF body;  // the bubble, in own coordinates
    QRectF arrow;
    Image arrowImage;

protected:
    void drawContent(QPainter& painter) override
    {
        const EdgeInsets& m = look.backgroundMargins;
        // The background is drawn larger than the body by backgroundMargins on each side; the
        // arrow image is drawn on top of it.
        look.background.draw(painter, body.adjusted(-m.left, -m.top, m.right, m.bottom));
        arrowImage.draw(painter, arrow);
    }
};

PopoverLook PopoverLook::standard()
{
    PopoverLook look;
    // With 31-point caps and 13-point margins, layOut keeps the arrow's edge at least 31 - 13 + 4
    // = 22 points from each body edge.
    look.background = Image::named(QStringLiteral("popoverBg.png")).stretchableImageWithLeftCapWidth(31, 31);
    look.backgroundMargins = EdgeInsetsMake(13, 13, 13, 13);
    look.contentMargins = EdgeInsetsMake(4, 4, 4, 3);
    look.arrowMargin = 4;
    look.arrowUp = Image::named(QStringLiteral("popoverArrowUp.png"));
    look.arrowDown = Image::named(QStringLiteral("popoverArrowDown.png"));
    look.arrowLeft = Image::named(QStringLiteral("popoverArrowLeft.png"));
    look.arrowRight = Image::named(QStringLiteral("popoverArrowRight.png"));
    return look;
}

Popover::Popover(ViewController* content, QObject* parent) : QObject(parent), _content(content), _look(PopoverLook::standard())
{
    // The popover takes the content as a child, and the destructor deletes it.
    if (_content)
        _content->setParent(this);
}

Popover::~Popover()
{
    delete _content.data();  // takes its view out of the bubble
    delete _backdrop.data();
}

ViewController* Popover::contentViewController() const
{
    return _content.data();
}

void Popover::setPopoverContentSize(const QSizeF& size)
{
    _contentSize = size;
}

void Popover::setLook(const PopoverLook& look)
{
    _look = look;
}

QList<View*> Popover::passthroughViews() const
{
    QList<View*> out;
    for (const auto& v : _passthrough)
        if (v)
            out.append(v.data());
    return out;
}

void Popover::setPassthroughViews(const QList<View*>& views)
{
    _passthrough.clear();
    for (View* v : views)
        _passthrough.append(v);
}

bool Popover::isPopoverVisible() const
{
    // Stays true during a fade-out, until the completion removes the backdrop.
    return _backdrop && _backdrop->superview();
}

void Popover::presentFromBarButtonItem(BarButtonItem* item, unsigned arrowDirections, bool animated)
{
    View* anchor = item ? item->customView() : nullptr;
    // Only a button item with a custom view that is in a window can serve as an anchor; anything
    // else shows nothing.
    if (!anchor || !anchor->window())
        return;
    presentFromRect(anchor->bounds(), anchor, arrowDirections, animated);
}

void Popover::presentFromRect(const QRectF& rect, View* inView, unsigned arrowDirections, bool animated)
{
    // With no view, the rect is taken in window coordinates of the key window.
    Window* window = inView ? inView->window() : Window::keyWindow();
    if (!window || !_content)
        return;
    // The backdrop and bubble are built on the first presentation and reused after that; the
    // content view is added to the holder only then.
    if (!_backdrop) {
        _backdrop = new PopoverBackdrop(this, window->bounds());
        _bubble = new PopoverBubble();
        _backdrop->addSubview(_bubble);
        _bubble->holder->addSubview(_content->view());
    }
    const QRectF anchor = inView ? inView->convertRectToView(rect, nullptr) : rect;
    // Clearing the flag makes a pending fade's completion return early, so presenting again during
    // a fade keeps the popover up.
    _dismissing = false;
    // Zero directions are treated as any direction.
    layOut(anchor, arrowDirections ? arrowDirections : PopoverArrowDirectionAny);
    window->addSubview(_backdrop);
    _backdrop->layoutIfNeeded();
    // Appearance begins and ends at once; the 0.2-second fade-in is not waited for.
    _content->beginAppearanceTransition(true, animated);
    _content->endAppearanceTransition();
    if (animated && Animation::areAnimationsEnabled()) {
        _bubble->setAlpha(0);
        View::animateWithDuration(0.2, [this]() { _bubble->setAlpha(1); });
    }
}

void Popover::layOut(const QRectF& anchor, unsigned directions)
{
    const QRectF screen = _backdrop->bounds();
    const EdgeInsets& cm = _look.contentMargins;
    const QSizeF body(_contentSize.width() + cm.left + cm.right, _contentSize.height() + cm.top + cm.bottom);
    const Image& up = _look.arrowUp;
    const double arrowH = up.isNull() ? 0 : up.height();
    // The bubble fits below when anchor bottom + arrow height + body height stays at least 5
    // points above the window bottom; the height comes from the up arrow image.
    const bool fitsBelow = anchor.bottom() + arrowH + body.height() <= screen.bottom() - 5;
    bool pointUp = (directions & PopoverArrowDirectionUp) != 0;
    // Down is chosen when it is allowed and either up is not allowed or the bubble does not fit
    // below. When neither is allowed, the fit decides. For example, with anchor bottom 600, arrow
    // 13 and body 200 in a 768-high window, 813 > 763, so the arrow points down.
    if ((directions & PopoverArrowDirectionDown) && (!pointUp || !fitsBelow))
        pointUp = false;
    if (!(directions & (PopoverArrowDirectionUp | PopoverArrowDirectionDown)))
        pointUp = fitsBelow;
    _direction = pointUp ? PopoverArrowDirectionUp : PopoverArrowDirectionDown;
    const Image arrowImage = pointUp ? _look.arrowUp : _look.arrowDown;
    const QSizeF arrowSize = arrowImage.isNull() ? QSizeF(0, 0) : arrowImage.size();

    // The bubble centred under (or over) the anchor, kept 10 points inside the window.
    const double tipX = anchor.center().x();
    double left = tipX - body.width() / 2;
    // Kept at least 10 points from each side, and a body too wide for that sticks to the left
    // margin. For example, window width 320, body 200 and tip at 300 give 200, clamped to 110.
    left = std::clamp(left, screen.left() + 10, std::max(screen.left() + 10, screen.right() - 10 - body.width()));
    // The bubble overlaps the arrow by one point on the anchor side.
    const double top = pointUp ? anchor.bottom() + arrowSize.height() - 1
                               : anchor.top() - arrowSize.height() + 1 - body.height();
    const QRectF bubble(left, top, body.width(), body.height());
    // The arrow stays off the rounded corners (the background's caps less its margins).
    const EdgeInsets caps = _look.background.capInsets();
    const EdgeInsets& bm = _look.backgroundMargins;
    const double corner = std::max(0.0, std::max(caps.left - bm.left, caps.right - bm.right));
    const double minX = bubble.left() + corner + _look.arrowMargin + arrowSize.width() / 2;
    const double maxX = bubble.right() - corner - _look.arrowMargin - arrowSize.width() / 2;
    // When the bubble is too narrow for the corner and margin limits, the arrow is centred on the
    // bubble instead.
    const double arrowX = minX <= maxX ? std::clamp(tipX, minX, maxX) : bubble.center().x();
    const QRectF arrow(arrowX - arrowSize.width() / 2, pointUp ? anchor.bottom() : anchor.top() - arrowSize.height(),
                       arrowSize.width(), arrowSize.height());
    _bubbleInWindow = bubble;
    _arrowTip = QPointF(arrowX, pointUp ? anchor.bottom() : anchor.top());

    // The bubble view's frame covers the body grown by the background margins together with the
    // arrow. Body, arrow and holder are then stored relative to that frame's origin.
    const QRectF drawn = bubble.adjusted(-bm.left, -bm.top, bm.right, bm.bottom).united(arrow);
    _bubble->look = _look;
    _bubble->setFrame(drawn);
    _bubble->body = bubble.translated(-drawn.topLeft());
    _bubble->arrow = arrow.translated(-drawn.topLeft());
    _bubble->arrowImage = arrowImage;
    _bubble->holder->setFrame(QRectF(_bubble->body.left() + cm.left, _bubble->body.top() + cm.top,
                                     _contentSize.width(), _contentSize.height()));
    // The content view fills the holder, which is the body inset by contentMargins.
    _content->view()->setFrame(QRectF(QPointF(0, 0), _contentSize));
    _bubble->setNeedsDisplay();
}

void Popover::dismissPopoverAnimated(bool animated)
{
    // Nothing happens when not visible. A second animated call during the fade is ignored, but an
    // unanimated one finishes the dismissal at once.
    if (!isPopoverVisible() || (_dismissing && animated))
        return;
    // The content's disappearance begins only once per dismissal.
    if (!_dismissing && _content)
        _content->beginAppearanceTransition(false, animated);
    _dismissing = true;
    // The owner may delete the popover as soon as this returns (the tool menu's screen does),
    // long before the fade ends: the completion must not reach into it once it is gone.
    auto finish = [self = QPointer<Popover>(this)](bool) {
        if (!self || !self->_dismissing)
            return;  // gone, or shown again meanwhile
        self->_dismissing = false;
        if (self->_backdrop)
            self->_backdrop->removeFromSuperview();
        if (self->_bubble)
            self->_bubble->setAlpha(1);
        // The direction reads unknown while the popover is not shown.
        self->_direction = PopoverArrowDirectionUnknown;
        if (self->_content)
            self->_content->endAppearanceTransition();
    };
    if (animated && Animation::areAnimationsEnabled())
        View::animateWithDuration(0.2, [this]() { _bubble->setAlpha(0); }, finish);
    else
        finish(true);
}

void Popover::touchedOutside()
{
    // The delegate may veto a dismissal caused by a touch outside.
    PopoverDelegate* d = _delegate.get();
    if (d && !d->popoverControllerShouldDismissPopover(this))
        return;
    // Dismissal can finish synchronously and run the content's appearance callbacks. The QPointer
    // checks the popover still exists before telling the delegate, and the delegate is fetched
    // again.
    QPointer<Popover> self(this);
    dismissPopoverAnimated(true);
    if (self && (d = _delegate.get()))
        d->popoverControllerDidDismissPopover(this);
}

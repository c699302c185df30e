/*
 * Keeps an overlay's view in a host view, above the superviews that would clip its owner. Every
 * live overlay is registered in one process-wide list of weak pointers. viewChanged walks that
 * list and, for each overlay whose owner lies inside the changed view, schedules a reposition on
 * the next event-loop turn, merging repeated changes into one. reposition decides visibility from
 * the owner's chain up to the host, attaches the view to the host when needed and converts the
 * frame from owner to host coordinates.
 */
#include "Platform/UI/Overlay.h"

#include <QList>
#include <QTimer>

#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace {
// Weak pointers make a destroyed overlay read null; the destructor removes itself and any nulls.
QList<QPointer<Overlay>>& liveOverlays()
{
    static QList<QPointer<Overlay>> list;
    return list;
}
}  // namespace

Overlay::Overlay(View* owner, View* host) : QObject(owner), _owner(owner), _host(host)
{
    _view = new View();
    liveOverlays().append(this);
    // The first placement waits for the next event-loop turn, after the caller has had the chance
    // to set the frame and put the owner in a window.
    scheduleReposition();
}

Overlay::~Overlay()
{
    liveOverlays().removeAll(this);
    liveOverlays().removeAll(nullptr);
    // The view has no QObject parent here, so the overlay deletes it; a QPointer that is already
    // null makes this a no-op.
    delete _view.data();
}

void Overlay::setFrame(const QRectF& frameInOwner)
{
    _frame = frameInOwner;
    reposition();
}

void Overlay::setHidden(bool hidden)
{
    _hidden = hidden;
    reposition();
}

View* Overlay::hostView() const
{
    if (_host)
        return _host.data();
    return _owner ? _owner->window() : nullptr;
}

void Overlay::reposition()
{
    // Clearing the flag makes an already scheduled call do nothing after a direct call.
    _scheduled = false;
    if (!_view)
        return;
    View* host = hostView();
    // Shown only when not hidden, when owner and host exist and when the owner lies under the
    // host. The loop then requires each view from the owner up to, but not including, the host to
    // be unhidden with alpha above 0.001.
    bool shown = !_hidden && _owner && host && _owner->isDescendantOfView(host);
    for (const View* v = _owner; shown && v && v != host; v = v->superview())
        shown = !v->isHidden() && v->alpha() > 0.001;
    if (!shown) {
        _view->setHidden(true);
        return;
    }
    // The view is added whenever it is not yet in the host, for a window host and any other host
    // alike.
    if (_view->superview() != host) {
        if (auto* window = qobject_cast<Window*>(host); window && window == host)
            window->addSubview(_view);  // the window keeps its status bar and alerts above
        else
            host->addSubview(_view);
    } else if (host->subviews().last() != _view && !qobject_cast<Window*>(host)) {
        // Only a non-window host has the view brought back to the front when another subview has
        // gone above it. A window host keeps the place addSubview gave it.
        host->bringSubviewToFront(_view);
    }
    // The frame is kept in owner coordinates and converted each time. For example, with the
    // owner's origin at (50, 100) in the host, a frame of (0, -40, 120, 30) lands at (50, 60, 120,
    // 30).
    _view->setFrame(_owner->convertRectToView(_frame, host));
    _view->setHidden(false);
}

void Overlay::scheduleReposition()
{
    // Coalesces: several viewChanged calls before the event loop runs lead to a single reposition.
    if (_scheduled)
        return;
    _scheduled = true;
    QTimer::singleShot(0, this, [this]() {
        // The timer is bound to this overlay, so it does not fire after the overlay is destroyed.
        // The flag check skips the call if a direct reposition already ran.
        if (_scheduled)
            reposition();
    });
}

void Overlay::viewChanged(const View* view)
{
    const QList<QPointer<Overlay>>& all = liveOverlays();
    if (all.isEmpty() || !view)
        return;
    for (const QPointer<Overlay>& overlay : all) {
        // Overlays without an owner are skipped, and so is an overlay whose own view is the
        // changed view.
        if (!overlay || !overlay->_owner || overlay->_view == view)
            continue;
        if (overlay->_owner->isDescendantOfView(view))
            overlay->scheduleReposition();
    }
}

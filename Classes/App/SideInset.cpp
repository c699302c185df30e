/*
 * Stores a view's side inset as a QMarginsF dynamic property. An Observation hears each change
 * through an event filter that reacts to a change of that property.
 */
#include "Classes/App/SideInset.h"

#include <QDynamicPropertyChangeEvent>
#include <QMarginsF>
#include <QVariant>

#include "Platform/UI/View.h"

namespace SideInset {

namespace {
constexpr char kKey[] = "sideInset";
}  // namespace

EdgeInsets of(const View* view)
{
    if (!view)
        return {};
    // An unset property converts to a default QMarginsF, so the inset reads as zero.
    const QMarginsF margins = view->property(kKey).value<QMarginsF>();
    // QMarginsF takes its sides as left, top, right, bottom, while EdgeInsetsMake takes top, left,
    // bottom, right. of() and set() reorder the sides to match.
    return EdgeInsetsMake(margins.top(), margins.left(), margins.bottom(), margins.right());
}

void set(View* view, const EdgeInsets& inset)
{
    if (view)
        view->setProperty(kKey, QVariant::fromValue(QMarginsF(inset.left, inset.top, inset.right, inset.bottom)));
}

Observation::Observation(View* view, Handler handler) : _view(view), _handler(std::move(handler))
{
    if (!_view)
        return;
    _view->installEventFilter(this);
    _observing = true;
    // The handler hears the current value at once, before any change.
    if (_handler)
        _handler(of(_view));
}

Observation::~Observation()
{
    end();
}

void Observation::end()
{
    if (!_observing)
        return;
    _observing = false;
    if (_view)
        _view->removeEventFilter(this);
}

bool Observation::eventFilter(QObject* watched, QEvent* event)
{
    if (_observing && watched == _view && event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kKey && _handler)
        _handler(of(_view));
    // Always passes the event on, never consuming it.
    return QObject::eventFilter(watched, event);
}

}  // namespace SideInset

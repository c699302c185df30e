/*
 * Holds what a screen puts in the navigation bar, and each setter emits changed so the bar can
 * follow. A button item or title view handed in is parented to this item, except a title view that
 * already has a superview. The object it replaces goes to release, which takes a view out of its
 * superview and schedules deletion. The destructor deletes the title view itself, and the QPointer
 * fields read null once their object is gone.
 */
#include "Platform/UI/NavigationItem.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/View.h"

NavigationItem::NavigationItem(QObject* owner) : QObject(owner) {}

NavigationItem::~NavigationItem()
{
    delete _titleView.data();
}

// A null object is ignored. deleteLater defers the deletion to the event loop, so an old item or
// view still inside the current event is not destroyed under it.
void NavigationItem::release(QObject* object)
{
    if (!object)
        return;
    if (auto* view = qobject_cast<View*>(object))
        view->removeFromSuperview();
    object->deleteLater();
}

void NavigationItem::setTitle(const QString& title)
{
    _title = title;
    emit changed();
}

void NavigationItem::setTitleView(View* view)
{
    // Setting the same view again returns here; without this, release would schedule deletion of
    // the view just set.
    if (_titleView == view)
        return;
    release(_titleView);
    _titleView = view;
    // A view already in a hierarchy keeps its parent; only a free view becomes this item's child.
    if (view && !view->superview())
        view->setParent(this);
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    if (_left == item)
        return;
    release(_left);
    _left = item;
    if (item)
        item->setParent(this);
    emit changed();
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const
{
    QList<BarButtonItem*> out;
    for (const auto& item : _right)
        if (item)
            out.append(item.data());
    return out;
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    // Old items that also appear in the new list are kept, not released. For example, going from
    // {A, B} to {B, C} releases only A.
    for (const auto& old : std::as_const(_right))
        if (old && !items.contains(old.data()))
            release(old);
    _right.clear();
    for (BarButtonItem* item : items) {
        // Null entries are dropped. rightBarButtonItems also skips items that have since been
        // destroyed, so it never returns a null.
        if (!item)
            continue;
        item->setParent(this);
        _right.append(item);
    }
    emit changed();
}

BarButtonItem* NavigationItem::rightBarButtonItem() const
{
    const auto items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

// The animated flag is ignored, and changed is emitted even when the value is unchanged.
void NavigationItem::setHidesBackButton(bool hides, bool)
{
    _hidesBackButton = hides;
    emit changed();
}

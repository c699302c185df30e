/*
 * Builds navigation bar items around a view. The item becomes the view's QObject parent when the
 * view has no superview, and it deletes the view when it is destroyed. The titled form wraps a
 * system button sized to its text. Enabling is forwarded only to views that are controls.
 */
#include "Platform/UI/BarButtonItem.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

BarButtonItem* BarButtonItem::initWithCustomView(View* view)
{
    auto* item = new BarButtonItem();
    item->_customView = view;
    // A view already placed in a hierarchy keeps its parent, but the destructor still deletes it
    // through the guarded pointer.
    if (view && !view->superview())
        view->setParent(item);
    return item;
}

BarButtonItem* BarButtonItem::initWithTitle(const QString& title, const std::function<void()>& action)
{
    auto* button = new Button(QRectF(), ButtonType::System);
    button->setTitle(title);
    button->titleLabel()->setFont(Font::systemFontOfSize(16));
    button->sizeToFit();
    // At least 44 wide and always 30 tall. A 20-point-wide title gives 44; a 60-point one gives
    // 68.
    button->setFrame(QRectF(0, 0, std::max(44.0, button->width() + 8), 30));
    if (action)
        button->addAction(ControlEventTouchUpInside, [action](Control*) { action(); });
    auto* item = initWithCustomView(button);
    item->_title = title;
    return item;
}

BarButtonItem::~BarButtonItem()
{
    delete _customView.data();
}

void BarButtonItem::setEnabled(bool enabled)
{
    _enabled = enabled;
    // Only a Control custom view follows the flag; for any other view the flag is just stored.
    if (auto* control = qobject_cast<Control*>(_customView.data()))
        control->setEnabled(enabled);
}

#include "Platform/UI/Accessibility.h"

#include <QAccessible>
#include <QWidget>

#include "Platform/UI/View.h"
#include "Platform/UI/detail/AccessibleTree.h"
#include "Platform/UI/detail/ViewAccessible.h"

bool Accessibility::isActive()
{
    return QAccessible::isActive() || ViewAccessible::hasListener();
}

void Accessibility::postValueChanged(View* view)
{
    if (!isActive() || !view || !AccessibleTree::isShown(view))
        return;
    // The words belong to the element that reads them: the view itself, or the row it is part of.
    View* element = view;
    while (element && !element->isAccessibilityElement())
        element = element->superview();
    if (!element)
        return;
    QObject* object = ViewAccessible::objectOfNode(AccessibleTree::nodeOf(element));
    QAccessibleEvent nameChanged(object, QAccessible::NameChanged);
    ViewAccessible::post(&nameChanged);
}

void Accessibility::postAlertShown(View* view)
{
    // The toolkit already tells that its widget shows; this says it is an alert, to be read now.
    if (!isActive() || !view)
        return;
    QAccessibleEvent alert(view->widget(), QAccessible::Alert);
    ViewAccessible::post(&alert);
}

/*
 * Inspects a window for tests through the toolkit's accessibility interfaces. nodes() walks the
 * accessible tree from the window's widget depth-first. find, findStartingWith and nodeOf each
 * search a freshly built list, so they see the tree as it stands at the call. press and showMenu
 * go through a node's action interface. audit() sets the tree's nodes, and everything they say,
 * against the view hierarchy's tappable views and labels in sight. It records each tappable view
 * whose element is missing from the tree or lacks a role, name or press, and each label whose text
 * no node says.
 */
#include "Platform/UI/testing/AccessibilityProbe.h"

#include <QMetaEnum>
#include <QSet>
#include <QWidget>
#include <functional>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TouchLabel.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/AccessibleTree.h"
#include "Platform/UI/detail/ViewAccessible.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

// A disabled control does not count even when it takes interaction. Cells and touch labels always
// count once interaction is on. Any other view counts only when the accessible tree gives it a tap
// of its own.
bool takesTaps(const View* v)
{
    if (!v->isUserInteractionEnabled())
        return false;
    if (auto* control = qobject_cast<const Control*>(v))
        return control->isEnabled();
    if (qobject_cast<const TableViewCell*>(v) || qobject_cast<const CollectionViewCell*>(v)
        || qobject_cast<const TouchLabel*>(v))
        return true;
    return AccessibleTree::hasTapOfItsOwn(v);
}

// Whether a finger at the middle of what shows of the view reaches it.
bool inSight(Window* window, View* view)
{
    // A view under a hidden or near-transparent ancestor, or with less than one point of it
    // showing in either direction, cannot be reached.
    if (!UIDriver::isShown(view))
        return false;
    const QRectF part = AccessibleTree::visibleFrame(view);
    if (part.width() < 1 || part.height() < 1)
        return false;
    // The hit at the centre may be the view, a part of it, or a view holding it (for views that
    // take no touches). Any other hit means something covers the view.
    View* hit = window->hitTest(part.center());
    return hit && (hit == view || hit->isDescendantOfView(view) || view->isDescendantOfView(hit));
}

bool underScope(const View* view, const View* scope)
{
    // With no modal scope every view is checked; with one, only the scope and its descendants are.
    return !scope || view == scope || view->isDescendantOfView(scope);
}

}  // namespace

AccessibilityProbe::AccessibilityProbe(Window* window) : _window(window) {}

QList<QAccessibleInterface*> AccessibilityProbe::nodes() const
{
    QList<QAccessibleInterface*> out;
    if (!_window)
        return out;
    // Invalid nodes are skipped together with their children. Nodes deeper than 64 levels are left
    // out, which bounds the recursion.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
        if (!node || !node->isValid() || depth > 64)
            return;
        out.append(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(_window->widget()), 0);
    return out;
}

// Each call rebuilds the full node list. The first match in depth-first order wins, so an ancestor
// is found before a descendant with the same name.
QAccessibleInterface* AccessibilityProbe::find(const QString& name, QAccessible::Role role) const
{
    for (QAccessibleInterface* node : nodes())
        if (node->text(QAccessible::Name) == name && (role == QAccessible::NoRole || node->role() == role))
            return node;
    return nullptr;
}

QAccessibleInterface* AccessibilityProbe::findStartingWith(const QString& prefix, QAccessible::Role role) const
{
    for (QAccessibleInterface* node : nodes())
        if (node->text(QAccessible::Name).startsWith(prefix) && (role == QAccessible::NoRole || node->role() == role))
            return node;
    return nullptr;
}

// Maps the view to the object behind its accessible node, then looks for that object among the
// nodes reachable from the window. A view whose node cannot be reached gives nullptr.
QAccessibleInterface* AccessibilityProbe::nodeOf(View* view) const
{
    if (!view)
        return nullptr;
    QObject* object = ViewAccessible::objectOfNode(AccessibleTree::nodeOf(view));
    for (QAccessibleInterface* node : nodes())
        if (node->object() == object)
            return node;
    return nullptr;
}

QAccessibleInterface* AccessibilityProbe::focused() const
{
    // The focus is read from the window's own interface, the way a screen reader asks for it, not
    // from the toolkit's focus widget.
    QAccessibleInterface* window = _window ? QAccessible::queryAccessibleInterface(_window->widget()) : nullptr;
    return window ? window->focusChild() : nullptr;
}

QString AccessibilityProbe::focusedName() const
{
    QAccessibleInterface* node = focused();
    return node ? node->text(QAccessible::Name) : QString();
}

bool AccessibilityProbe::hasAction(QAccessibleInterface* node, const QString& action)
{
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    return actions && actions->actionNames().contains(action);
}

bool AccessibilityProbe::press(QAccessibleInterface* node)
{
    // A null node, or one without a press action, gives false and nothing is done.
    if (!hasAction(node, QAccessibleActionInterface::pressAction()))
        return false;
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool AccessibilityProbe::showMenu(QAccessibleInterface* node)
{
    if (!hasAction(node, QAccessibleActionInterface::showMenuAction()))
        return false;
    node->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    return true;
}

QString AccessibilityProbe::roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char* key = roles.valueToKey(role);
    // Roles missing from the enum's meta data have no key and are shown as their number.
    return key ? QString::fromLatin1(key) : QString::number(role);
}

QString AccessibilityProbe::describe(QAccessibleInterface* node)
{
    // The "(none)" placeholder lets failure messages describe a lookup that found nothing.
    if (!node)
        return QStringLiteral("(none)");
    return roleName(node->role()) + QLatin1Char(' ') + node->text(QAccessible::Name);
}

AccessibilityProbe::Audit AccessibilityProbe::audit() const
{
    Audit result;
    if (!_window)
        return result;
    const QList<QAccessibleInterface*> all = nodes();
    result.nodes = static_cast<int>(all.size());
    // Nodes' objects are kept so each tappable view's element can later be checked for membership
    // in this same tree.
    QSet<const QObject*> inTree;
    QString said;
    for (QAccessibleInterface* node : all) {
        inTree.insert(node->object());
        // Counts nodes that both offer actions and can take focus.
        if (node->actionInterface() && node->state().focusable)
            ++result.elements;
        // Name, value, description and any full text of every node are joined line by line. A
        // label's text is later looked for as a substring of all this.
        said += node->text(QAccessible::Name) + QLatin1Char('\n') + node->text(QAccessible::Value) + QLatin1Char('\n')
            + node->text(QAccessible::Description) + QLatin1Char('\n');
        if (QAccessibleTextInterface* text = node->textInterface())
            said += text->text(0, text->characterCount()) + QLatin1Char('\n');
    }
    // Views outside the modal scope are not checked, but the walk still goes through them so their
    // descendants can be reached.
    const View* scope = AccessibleTree::modalScope(_window);
    std::function<void(View*)> walk = [&](View* v) {
        // A hidden or near-transparent view hides its whole subtree, so the walk stops there.
        if (v->isHidden() || v->alpha() <= 0.01)
            return;
        if (underScope(v, scope) && inSight(_window, v)) {
            if (takesTaps(v)) {
                ++result.controls;
                // The control itself, or the element that holds it (a row whose words are its own).
                View* element = v;
                // Climbs to the nearest view that is an accessibility element. A control inside a
                // row that speaks for it is checked through the row's node.
                while (element && !element->isAccessibilityElement())
                    element = element->superview();
                QAccessibleInterface* node = element ? QAccessible::queryAccessibleInterface(
                                                 ViewAccessible::objectOfNode(AccessibleTree::nodeOf(element)))
                                                     : nullptr;
                const QString where = QStringLiteral("%1 at (%2, %3)")
                                          .arg(QString::fromLatin1(v->metaObject()->className()))
                                          .arg(AccessibleTree::visibleFrame(v).x())
                                          .arg(AccessibleTree::visibleFrame(v).y());
                // Checks run in order, and only the first failing one is recorded for each
                // control.
                if (!node || !inTree.contains(node->object()))
                    result.problems << where + QStringLiteral(": not in the tree");
                else if (node->role() == QAccessible::NoRole || node->role() == QAccessible::Client)
                    result.problems << where + QStringLiteral(": no role");
                else if (node->text(QAccessible::Name).trimmed().isEmpty())
                    result.problems << where + QStringLiteral(": no name (") + describe(node) + QLatin1Char(')');
                else if (!hasAction(node, QAccessibleActionInterface::pressAction()))
                    result.problems << where + QStringLiteral(": no press (") + describe(node) + QLatin1Char(')');
            }
            if (auto* label = qobject_cast<Label*>(v)) {
                // Whitespace is simplified first, so "Save  now\n" is looked for as "Save now".
                // Labels that are empty after that are neither counted nor checked.
                const QString text = label->text().simplified();
                if (!text.isEmpty()) {
                    ++result.texts;
                    if (!said.contains(text))
                        result.problems << QStringLiteral("text not said: ") + text;
                }
            }
        }
        for (View* sub : v->subviews())
            walk(sub);
    };
    walk(_window);
    return result;
}

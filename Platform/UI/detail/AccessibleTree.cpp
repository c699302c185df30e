/*
 * Builds the reader's tree from the view hierarchy each time it is asked, with nothing cached.
 * children() lists a container's subviews in reading order through collect(), which passes through
 * plain views, stops at elements and containers, and puts a view's custom parts in its place.
 * viewOf and nodeOf map between nodes and views, with a QLineEdit standing for its field, and
 * parentContainer walks back up the same way. focusChain flattens the window's children
 * depth-first through appendChain and leaves out the drawn keyboard.
 */
#include "Platform/UI/detail/AccessibleTree.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/KeyboardView.h"
#include "Platform/UI/detail/ViewWidget.h"

namespace {

// Only the view itself is checked, not its superviews; isShown walks those. An alpha of 0.01 or
// less counts as hidden, so a view faded almost to nothing is skipped.
bool shownItself(const View* v)
{
    return !v->isHidden() && v->alpha() > 0.01 && !v->accessibilityElementsHidden();
}

// A node a press can act on inside an element (a button in a row): the row stays one element
// for its words, and these are reached after it.
bool isActionable(const View* v)
{
    // A Control counts whenever it takes touches, whatever its traits; any other view needs the
    // button or link trait.
    if (const auto* control = qobject_cast<const Control*>(v))
        return control->isUserInteractionEnabled();
    return (v->accessibilityTraits() & (AccessibilityTraitButton | AccessibilityTraitLink)) != 0;
}

// With actionableOnly (listing inside an element), only pressable elements are taken, and
// containers are descended through instead of being listed as nodes.
void collect(View* parent, QList<QObject*>& out, bool actionableOnly)
{
    for (View* sub : AccessibleTree::inReadingOrder(parent->subviews())) {
        if (!shownItself(sub))
            continue;
        // An element ends the descent here. Its own pressable children are listed when children()
        // is called on it.
        if (sub->isAccessibilityElement()) {
            if (!actionableOnly || isActionable(sub))
                out.append(AccessibleTree::nodeOf(sub));
            continue;
        }
        const QList<AccessibilityElement*> parts = sub->accessibilityCustomElements();
        // A view with custom parts is replaced by them, and its subviews are never visited.
        if (!parts.isEmpty()) {
            for (AccessibilityElement* part : parts)
                out.append(part);
        } else if (!actionableOnly && AccessibleTree::isContainer(sub)) {
            out.append(sub);
        } else {
            collect(sub, out, actionableOnly);
        }
    }
}

// Pre-order: the node goes in first when it is an element, then the children of the view it stands
// for. An element view is descended into too, so a button inside a row follows the row.
void appendChain(QObject* node, QList<QObject*>& out)
{
    if (AccessibleTree::isElement(node))
        out.append(node);
    View* view = qobject_cast<View*>(node);
    if (!view)
        view = AccessibleTree::viewOf(node);
    // Custom parts are leaves: they have no children in this tree.
    if (!view || qobject_cast<AccessibilityElement*>(node))
        return;
    for (QObject* child : AccessibleTree::children(view))
        appendChain(child, out);
}

}  // namespace

// A chain that ends without reaching a Window (a detached view) counts as not shown.
bool AccessibleTree::isShown(const View* view)
{
    const View* v = view;
    for (; v; v = v->superview()) {
        if (!shownItself(v))
            return false;
        if (qobject_cast<const Window*>(v))
            return true;
    }
    return false;
}

QRectF AccessibleTree::visibleFrame(const View* view)
{
    QRectF rect = view->convertRectToView(view->bounds(), nullptr);
    // Every ancestor narrows the rect, whether or not it clips. An empty result means nothing of
    // the view shows.
    for (const View* v = view->superview(); v; v = v->superview())
        rect &= v->convertRectToView(v->bounds(), nullptr);
    return rect;
}

QPointF AccessibleTree::activationPoint(const View* view)
{
    const QRectF shown = visibleFrame(view);
    // When nothing shows (a row scrolled wholly out of its table), the centre of the full
    // unclipped frame is used instead.
    return shown.isEmpty() ? view->convertRectToView(view->bounds(), nullptr).center() : shown.center();
}

bool AccessibleTree::hasTapOfItsOwn(const View* view)
{
    // Only enabled tap and long-press recognizers count; pans and the rest do not.
    for (GestureRecognizer* r : view->gestureRecognizers())
        if (r->isEnabled() && (qobject_cast<TapGestureRecognizer*>(r) || qobject_cast<LongPressGestureRecognizer*>(r)))
            return true;
    return false;
}

QString AccessibleTree::textsInside(const View* view)
{
    QStringList texts;
    for (View* sub : inReadingOrder(view->subviews())) {
        if (!shownItself(sub))
            continue;
        QString text;
        // An element gives its label and value joined by a full-width comma: label "Volume" and
        // value "50%" read "Volume，50%". A value with no label is read alone.
        if (sub->isAccessibilityElement()) {
            text = sub->accessibilityLabel();
            const QString value = sub->accessibilityValue();
            if (!value.isEmpty())
                text = text.isEmpty() ? value : text + QStringLiteral("，") + value;
        } else {
            text = textsInside(sub);
        }
        // Blank texts are dropped, so empty labels add no stray separators to the join.
        if (!text.trimmed().isEmpty())
            texts.append(text.trimmed());
    }
    return texts.join(QStringLiteral("，"));
}

QString AccessibleTree::wordsBeside(const View* control)
{
    const QRectF own = control->convertRectToView(control->bounds(), nullptr);
    const View* around = control->superview();
    // Only the control's superview and its grandparent are searched, in that order. The first
    // level with any match wins.
    for (int level = 0; around && level < 2; ++level, around = around->superview()) {
        const Label* nearest = nullptr;
        double nearestGap = 0;
        const std::function<void(const View*)> look = [&](const View* v) {
            for (const View* sub : v->subviews()) {
                if (sub == control || !shownItself(sub))
                    continue;
                const auto* label = qobject_cast<const Label*>(sub);
                if (!label) {
                    look(sub);
                    continue;
                }
                const QRectF frame = label->convertRectToView(label->bounds(), nullptr);
                // A label qualifies when its frame crosses the horizontal line through the
                // control's centre and its left edge is not right of the control's left edge.
                if (label->text().trimmed().isEmpty() || frame.top() > own.center().y()
                    || frame.bottom() < own.center().y() || frame.left() > own.left())
                    continue;
                // The smallest gap wins. With the control's left edge at 260 and labels ending at
                // 100 and 200, the gaps are 160 and 60, so the second label is chosen.
                const double gap = own.left() - frame.right();
                if (!nearest || gap < nearestGap) {
                    nearest = label;
                    nearestGap = gap;
                }
            }
        };
        look(around);
        if (nearest)
            return nearest->text().simplified();
    }
    return {};
}

QList<View*> AccessibleTree::inReadingOrder(const QList<View*>& views)
{
    // Rows of 12 points by their middles, then left to right: what a reader's eye meets first.
    // A key of whole numbers and positions is a strict weak order whatever the frames are.
    auto key = [](const View* v) {
        const QRectF f = v->frame();
        // Centres at y 30 and 35 both fall in row 2, so a view at x 10 comes before one at x 200.
        // A centre at y 36 falls in row 3. The stable sort keeps subview order when keys tie.
        return std::pair<long long, double>(static_cast<long long>(std::floor(f.center().y() / 12.0)), f.x());
    };
    QList<View*> sorted = views;
    std::stable_sort(sorted.begin(), sorted.end(), [&key](const View* a, const View* b) { return key(a) < key(b); });
    return sorted;
}

bool AccessibleTree::isContainer(const View* view)
{
    // Any view marked modal also groups its elements, so an alert or sheet is a container.
    return qobject_cast<const Window*>(view) || qobject_cast<const TableView*>(view)
        || qobject_cast<const CollectionView*>(view) || qobject_cast<const NavigationBar*>(view)
        || qobject_cast<const TabBar*>(view) || view->accessibilityViewIsModal();
}

QList<QObject*> AccessibleTree::children(View* container)
{
    QList<QObject*> out;
    if (auto* window = qobject_cast<Window*>(container)) {
        // Under a modal view nothing is read: the modal view and what stands above it (the drawn
        // keyboard of its field) are all there is.
        View* modal = modalScope(window);
        if (modal) {
            const QList<View*> subs = window->subviews();
            // The modal is found among these subviews, so its index is valid. It and every later
            // subview, which stand above it, are listed: elements and containers as nodes, others
            // collected through. The window's own custom parts are left out here.
            for (qsizetype i = subs.indexOf(modal); i >= 0 && i < subs.size(); ++i) {
                View* sub = subs.at(i);
                if (!shownItself(sub))
                    continue;
                if (sub->isAccessibilityElement() || isContainer(sub))
                    out.append(nodeOf(sub));
                else
                    collect(sub, out, false);
            }
            return out;
        }
    }
    // An element that is not a container lists only the pressable nodes under it (a button in a
    // row), and no custom parts.
    if (container->isAccessibilityElement() && !isContainer(container)) {
        collect(container, out, true);
        return out;
    }
    // Otherwise the container's custom parts come first, then the nodes under its subviews.
    for (AccessibilityElement* part : container->accessibilityCustomElements())
        out.append(part);
    collect(container, out, false);
    return out;
}

View* AccessibleTree::viewOf(const QObject* node)
{
    if (!node)
        return nullptr;
    if (auto* part = qobject_cast<const AccessibilityElement*>(node))
        return part->container();
    if (auto* view = qobject_cast<const View*>(node))
        return const_cast<View*>(view);
    // A bare widget is matched by climbing to its enclosing ViewWidget, then up that view's
    // superviews to the view whose embedded input is this exact widget. Otherwise the result is
    // nullptr.
    if (auto* widget = qobject_cast<const QWidget*>(node)) {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (auto* vw = qobject_cast<const ViewWidget*>(w))
                for (View* v = vw->view(); v; v = v->superview())
                    if (v->embeddedInputWidget() == widget)
                        return v;
    }
    return nullptr;
}

QObject* AccessibleTree::nodeOf(View* view)
{
    // Only a QLineEdit input stands in for its field; for any other input the view itself is the
    // node.
    if (QWidget* input = view->embeddedInputWidget();
        input && qobject_cast<QWidget*>(input) == input && input->inherits("QLineEdit"))
        return input;
    return view;
}

View* AccessibleTree::parentContainer(const QObject* node)
{
    View* view = viewOf(node);
    if (!view)
        return nullptr;
    // A part's view is its container, so the search starts there. For any other node it starts
    // above the node's view, so a container never names itself as its own parent.
    View* start = qobject_cast<const AccessibilityElement*>(node) ? view : view->superview();
    for (View* v = start; v; v = v->superview()) {
        if (isContainer(v))
            return v;
        // A button inside a row is listed under the row.
        if (v->isAccessibilityElement() && isActionable(view))
            return v;
    }
    return nullptr;
}

View* AccessibleTree::modalScope(Window* window)
{
    const QList<View*> subs = window->subviews();
    // Searched from the last subview back, so the topmost shown modal wins. Only the window's
    // direct subviews are checked.
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (shownItself(*it) && (*it)->accessibilityViewIsModal())
            return *it;
    return nullptr;
}

QList<QObject*> AccessibleTree::focusChain(Window* window)
{
    QList<QObject*> out;
    // Under a modal view, children() already limits the chain to the modal and what stands above
    // it.
    for (QObject* child : children(window)) {
        // The desktop keyboard types into the field itself, and each of its keys goes to the
        // field first: the drawn keys are for a finger and a reader, not stops of the keyboard.
        if (!qobject_cast<KeyboardView*>(viewOf(child)))
            appendChain(child, out);
    }
    return out;
}

bool AccessibleTree::isElement(const QObject* node)
{
    if (qobject_cast<const AccessibilityElement*>(node))
        return true;
    if (auto* view = qobject_cast<const View*>(node))
        return view->isAccessibilityElement();
    // A widget that viewOf can map (a field's QLineEdit) counts as an element.
    return viewOf(node) != nullptr;
}

QRectF AccessibleTree::frameInWindow(const QObject* node)
{
    // A part's frame is in its container's coordinates; a part with no container gets an empty
    // rect. Views give their unclipped bounds, unlike visibleFrame.
    if (auto* part = qobject_cast<const AccessibilityElement*>(node))
        return part->container() ? part->container()->convertRectToView(part->frame(), nullptr) : QRectF();
    View* view = viewOf(node);
    return view ? view->convertRectToView(view->bounds(), nullptr) : QRectF();
}

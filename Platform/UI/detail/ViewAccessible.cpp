/*
 * Gives the toolkit's accessibility a view of the app's own view tree. A factory builds a
 * ViewAccessible for each view widget, accessibility part or mapped field text input. Each
 * interface resolves its view and children through AccessibleTree on every call instead of keeping
 * them. Role, name and state come from the node's class and its traits: parts answer from
 * themselves, and everything else answers from its view. Edits go through the field's QLineEdit
 * selection and insert/delete, so the field's own edit handling runs. Events go to a test listener
 * when one is set, otherwise to the toolkit's bridge.
 */
#include "Platform/UI/detail/ViewAccessible.h"

#include <QLineEdit>
#include <QWidget>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/AccessibleTree.h"
#include "Platform/UI/detail/KeyboardFocus.h"
#include "Platform/UI/detail/ViewWidget.h"

namespace {

// The key (a class name) is ignored; objects are matched by qobject_cast. Returning null for
// everything else leaves those objects to the toolkit's other interfaces.
QAccessibleInterface* makeInterface(const QString&, QObject* object)
{
    if (qobject_cast<ViewWidget*>(object) || qobject_cast<AccessibilityElement*>(object))
        return new ViewAccessible(object);
    // The text input of a field stands for its field (the toolkit names it in its focus events).
    if (qobject_cast<QLineEdit*>(object) && AccessibleTree::viewOf(object))
        return new ViewAccessible(object);
    return nullptr;
}

// A part reports its own traits; any other node reports those of the view it maps to, or 0 when
// there is none, so every trait bit test downstream comes out false.
unsigned traitsOf(const QObject* node)
{
    if (auto* part = qobject_cast<const AccessibilityElement*>(node))
        return part->traits();
    const View* view = AccessibleTree::viewOf(node);
    return view ? view->accessibilityTraits() : 0u;
}

// Null for anything that is not a QLineEdit. Callers use this to tell a field's text input node
// apart from views and parts.
QLineEdit* lineEditOf(const QObject* node)
{
    return qobject_cast<QLineEdit*>(const_cast<QObject*>(node));
}

}  // namespace

// For a view's widget, _node is the view, while _object stays the widget the toolkit asked about,
// so object() hands back what it was made for.
ViewAccessible::ViewAccessible(QObject* object) : _node(nodeOfObject(object)), _object(object) {}

void ViewAccessible::install()
{
    static bool installed = false;
    // std::exchange returns the old flag, so every call after the first returns before installing
    // the factory again.
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(makeInterface);
}

namespace {
std::function<void(QAccessibleEvent*)>& listener()
{
    // Empty until setListener is called; an empty std::function converts to false, which post and
    // hasListener test.
    static std::function<void(QAccessibleEvent*)> heard;
    return heard;
}
}  // namespace

void ViewAccessible::post(QAccessibleEvent* event)
{
    // With a listener set, the toolkit's bridge never sees the event; only the listener does.
    if (listener())
        listener()(event);
    else
        QAccessible::updateAccessibility(event);
}

void ViewAccessible::setListener(const std::function<void(QAccessibleEvent*)>& heard)
{
    listener() = heard;
}

bool ViewAccessible::hasListener()
{
    return static_cast<bool>(listener());
}

// Inverse of objectOfNode for views (widget to view, view to widget); any other object maps to
// itself in both directions.
QObject* ViewAccessible::nodeOfObject(QObject* object)
{
    if (auto* vw = qobject_cast<ViewWidget*>(object))
        return vw->view();
    return object;
}

QObject* ViewAccessible::objectOfNode(QObject* node)
{
    if (auto* view = qobject_cast<View*>(node))
        return view->widget();
    return node;
}

View* ViewAccessible::view() const
{
    return AccessibleTree::viewOf(_node.data());
}

bool ViewAccessible::isValid() const
{
    // QPointer nulls itself when its object is destroyed, so the interface turns invalid once
    // either object is gone or the node no longer maps to a view.
    return _node && _object && view();
}

QObject* ViewAccessible::object() const
{
    return _object.data();
}

QWindow* ViewAccessible::window() const
{
    View* v = view();
    Window* w = v ? v->window() : nullptr;
    // Walks view, Window, the window's widget, that widget's top-level, its QWindow; any missing
    // link gives null.
    return w && w->widget() && w->widget()->window() ? w->widget()->window()->windowHandle() : nullptr;
}

QList<QObject*> ViewAccessible::children() const
{
    // Parts and text inputs are always leaves.
    if (!_node || qobject_cast<AccessibilityElement*>(_node.data()) || lineEditOf(_node.data()))
        return {};
    View* v = qobject_cast<View*>(_node.data());
    // A view that is neither a container nor an element exposes no children.
    if (!v || (!AccessibleTree::isContainer(v) && !v->isAccessibilityElement()))
        return {};
    return AccessibleTree::children(v);
}

QAccessibleInterface* ViewAccessible::child(int index) const
{
    // The list is rebuilt on each call, as it also is in childCount and indexOfChild, so an index
    // only holds against the tree as it is now.
    const QList<QObject*> nodes = children();
    if (index < 0 || index >= nodes.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(objectOfNode(nodes.at(index)));
}

int ViewAccessible::childCount() const
{
    return static_cast<int>(children().size());
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !child->object())
        return -1;
    // Compares nodes, not objects, so an interface made for a view's widget is found through its
    // view.
    return static_cast<int>(children().indexOf(nodeOfObject(child->object())));
}

QAccessibleInterface* ViewAccessible::parent() const
{
    View* v = view();
    if (!v)
        return nullptr;
    // The parent is the nearest container's widget.
    if (View* container = AccessibleTree::parentContainer(_node.data()))
        return QAccessible::queryAccessibleInterface(container->widget());
    // The window itself: its parent is the top-level widget that carries it.
    QWidget* w = v->widget();
    return w && w->parentWidget() ? QAccessible::queryAccessibleInterface(w->parentWidget()) : nullptr;
}

QAccessibleInterface* ViewAccessible::focusChild() const
{
    View* v = view();
    Window* w = v ? v->window() : nullptr;
    QObject* focused = w ? KeyboardFocus::focusedNode(w) : nullptr;
    if (!focused)
        return nullptr;
    // Climbs from the focused node through its containers. It returns the focused node itself,
    // however deep, when this node is one of those containers; a node focused itself is not its
    // own focus child.
    for (View* up = AccessibleTree::parentContainer(focused); up; up = AccessibleTree::parentContainer(up))
        if (up == _node.data())
            return QAccessible::queryAccessibleInterface(objectOfNode(focused));
    return nullptr;
}

QAccessibleInterface* ViewAccessible::childAt(int x, int y) const
{
    // Takes the first child in child order whose screen rect contains the point; rect() is in
    // global coordinates, so x and y are too.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}

QString ViewAccessible::text(QAccessible::Text t) const
{
    View* v = view();
    if (!v)
        return {};
    auto* part = qobject_cast<AccessibilityElement*>(_node.data());
    switch (t) {
    case QAccessible::Name:
        if (part)
            return part->label();
        if (auto* alert = qobject_cast<AlertView*>(v))
            return alert->title().isEmpty() ? alert->message() : alert->title();
        if (auto* sheet = qobject_cast<ActionSheet*>(v))
            return sheet->title();
        // A container that is not itself an element gets an empty name.
        return v->isAccessibilityElement() || !AccessibleTree::isContainer(v) ? v->accessibilityLabel() : QString();
    case QAccessible::Value: return part ? part->value() : v->accessibilityValue();
    case QAccessible::Description:
        // The message is the description only when the title named the alert, so it is never said
        // twice. For an empty title and message "Saved", the name is "Saved" and the description
        // falls through to the hint.
        if (auto* alert = qobject_cast<AlertView*>(v); alert && !alert->title().isEmpty())
            return alert->message();
        return part ? part->hint() : v->accessibilityHint();
    default: return {};
    }
}

void ViewAccessible::setText(QAccessible::Text t, const QString& text)
{
    // Only the Value of an editable node is settable; the whole content is replaced through
    // replaceText, as typing would.
    if (t == QAccessible::Value && isEditable())
        replaceText(0, characterCount(), text);
}

QRect ViewAccessible::rect() const
{
    View* v = view();
    Window* w = v ? v->window() : nullptr;
    if (!w || !w->widget())
        return {};
    const QRectF r = AccessibleTree::frameInWindow(_node.data());
    // The frame is in window coordinates and is mapped through the window's widget to the screen.
    // The point and size are rounded to whole pixels.
    return QRect(w->widget()->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
}

QAccessible::Role ViewAccessible::role() const
{
    View* v = view();
    if (!v)
        return QAccessible::NoRole;
    const unsigned traits = traitsOf(_node.data());
    const bool part = qobject_cast<AccessibilityElement*>(_node.data()) != nullptr;
    // Class-based roles apply to views only, and their order settles overlaps: a TextField with
    // the button trait stays EditableText, and a Switch is a CheckBox before any trait is checked.
    // Parts go straight to their traits.
    if (!part) {
        if (lineEditOf(_node.data()) || qobject_cast<TextField*>(v) || qobject_cast<TextView*>(v)
            || (traits & AccessibilityTraitSearchField))
            return QAccessible::EditableText;
        if (qobject_cast<Window*>(v))
            return QAccessible::Pane;
        if (qobject_cast<TableView*>(v) || qobject_cast<CollectionView*>(v))
            return QAccessible::List;
        if (qobject_cast<NavigationBar*>(v))
            return QAccessible::ToolBar;
        if (qobject_cast<TabBar*>(v))
            return QAccessible::PageTabList;
        if (qobject_cast<AlertView*>(v))
            return QAccessible::AlertMessage;
        if (v->accessibilityViewIsModal())
            return QAccessible::Dialog;
        if (qobject_cast<Switch*>(v))
            return QAccessible::CheckBox;
        if (qobject_cast<TabBar*>(v->superview()))
            return QAccessible::PageTab;
        if (qobject_cast<TableViewCell*>(v) || qobject_cast<CollectionViewCell*>(v))
            return QAccessible::ListItem;
    }
    // Trait order settles mixes: header plus button gives Heading.
    if (traits & AccessibilityTraitHeader)
        return QAccessible::Heading;
    if (traits & AccessibilityTraitLink)
        return QAccessible::Link;
    if (traits & AccessibilityTraitAdjustable)
        return QAccessible::Slider;
    if (traits & AccessibilityTraitButton)
        return QAccessible::Button;
    if (traits & AccessibilityTraitImage)
        return QAccessible::Graphic;
    // A Control with none of these traits is still a Button; anything left is StaticText.
    if (!part && qobject_cast<Control*>(v))
        return QAccessible::Button;
    return QAccessible::StaticText;
}

QAccessible::State ViewAccessible::state() const
{
    QAccessible::State s;
    View* v = view();
    if (!v) {
        s.invalid = true;
        return s;
    }
    const unsigned traits = traitsOf(_node.data());
    const bool element = AccessibleTree::isElement(_node.data());
    s.invisible = !AccessibleTree::isShown(v);
    if (Window* w = v->window()) {
        const QRectF frame = AccessibleTree::frameInWindow(_node.data());
        // Offscreen when the node's frame does not meet the window's bounds at all.
        s.offscreen = !frame.intersects(w->bounds());
        s.focused = KeyboardFocus::focusedNode(w) == _node.data();
    }
    s.focusable = element;
    s.selected = (traits & AccessibilityTraitSelected) != 0;
    // The node must be the view itself, not one of its parts or its text input, for the cell's or
    // control's own state to count.
    if (auto* cell = qobject_cast<TableViewCell*>(v); cell && _node.data() == v) {
        s.selectable = true;
        s.selected = s.selected || cell->isSelected();
    }
    if (auto* control = qobject_cast<Control*>(v); control && _node.data() == v) {
        s.disabled = !control->isEnabled();
        // A selected control counts as selected only as a tab of a TabBar.
        s.selected = s.selected || (control->isSelected() && qobject_cast<TabBar*>(v->superview()));
    }
    s.disabled = s.disabled || (traits & AccessibilityTraitNotEnabled);
    if (auto* toggle = qobject_cast<Switch*>(v)) {
        s.checkable = true;
        s.checked = toggle->isOn();
    }
    if (isEditable()) {
        s.editable = true;
        s.selectableText = true;
        // Keyboard focus held by the text input itself also counts as focused.
        if (QLineEdit* edit = lineEditOf(_node.data()))
            s.focused = s.focused || edit->hasFocus();
    }
    // Only views that are not elements report modal.
    s.modal = !element && v->accessibilityViewIsModal();
    return s;
}

void* ViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface*>(this);
    // The action interface is always offered; the text interfaces only to nodes that have text or
    // can be edited.
    case QAccessible::TextInterface: return hasText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    case QAccessible::EditableTextInterface:
        return isEditable() ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
    default: return nullptr;
    }
}

// ---- actions

QStringList ViewAccessible::actionNames() const
{
    View* v = view();
    if (!v || !AccessibleTree::isElement(_node.data()))
        return {};
    QStringList names;
    const unsigned traits = traitsOf(_node.data());
    const bool presses = qobject_cast<AccessibilityElement*>(_node.data())
        || (traits & (AccessibilityTraitButton | AccessibilityTraitLink | AccessibilityTraitAdjustable))
        || qobject_cast<Control*>(v) || qobject_cast<TableViewCell*>(v) || qobject_cast<CollectionViewCell*>(v)
        || isEditable() || AccessibleTree::hasTapOfItsOwn(v);  // a map's tap on its blank, a card
    // The press action is left out when the NotEnabled trait is set. Set-focus is offered to every
    // element.
    if (presses && !(traits & AccessibilityTraitNotEnabled))
        names << pressAction();
    if (!qobject_cast<AccessibilityElement*>(_node.data()) && v->hasAccessibilityMenu())
        names << showMenuAction();
    names << setFocusAction();
    return names;
}

void ViewAccessible::doAction(const QString& actionName)
{
    View* v = view();
    if (!v)
        return;
    auto* part = qobject_cast<AccessibilityElement*>(_node.data());
    if (actionName == pressAction()) {
        // A part activates itself; a view runs its accessibilityActivate.
        if (part)
            part->activate();
        else
            v->accessibilityActivate();
    } else if (actionName == showMenuAction()) {
        if (!part)
            v->accessibilityShowMenu();
    } else if (actionName == setFocusAction()) {
        if (Window* w = v->window())
            KeyboardFocus::focusNode(w, _node.data(), false);
    }
}

QStringList ViewAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    return {};
}

// ---- text

bool ViewAccessible::hasText() const
{
    // Editable nodes always have text; other nodes only when their role is StaticText or Heading.
    if (isEditable())
        return true;
    const QAccessible::Role r = role();
    return r == QAccessible::StaticText || r == QAccessible::Heading;
}

bool ViewAccessible::isEditable() const
{
    View* v = view();
    return lineEditOf(_node.data()) || qobject_cast<TextField*>(v);
}

QString ViewAccessible::content() const
{
    // The text input's text comes first, then the field's, and otherwise the accessible name.
    if (QLineEdit* edit = lineEditOf(_node.data()))
        return edit->text();
    if (auto* field = qobject_cast<TextField*>(view()))
        return field->text();
    return text(QAccessible::Name);
}

void ViewAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int ViewAccessible::cursorPosition() const
{
    if (QLineEdit* edit = lineEditOf(_node.data()))
        return edit->cursorPosition();
    return 0;
}

void ViewAccessible::setCursorPosition(int position)
{
    if (QLineEdit* edit = lineEditOf(_node.data()))
        edit->setCursorPosition(position);
}

QString ViewAccessible::text(int startOffset, int endOffset) const
{
    const QString all = content();
    // A negative end or one past the content means the end, and the start is clamped into 0..end.
    // For "Hello": (-5, -1) gives "Hello", and (3, 1) gives "".
    if (endOffset < 0 || endOffset > all.size())
        endOffset = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int ViewAccessible::characterCount() const
{
    return static_cast<int>(content().size());
}

QRect ViewAccessible::characterRect(int) const
{
    return {};
}

int ViewAccessible::offsetAtPoint(const QPoint&) const
{
    return -1;
}

QString ViewAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- editing: as if the rider typed it, so the field's own edit handling runs

void ViewAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void ViewAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void ViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // The QLineEdit is this node itself or the field's embedded input; with no field, no input, or
    // a disabled field, nothing changes.
    auto* field = qobject_cast<TextField*>(view());
    QLineEdit* edit = lineEditOf(_node.data());
    if (!edit && field)
        edit = lineEditOf(field->embeddedInputWidget());
    if (!edit || !field || !field->isEnabled())
        return;
    // The field is made first responder first, so the edit runs as it would under the user's own
    // focus.
    if (!field->isFirstResponder())
        field->becomeFirstResponder();
    const int size = static_cast<int>(edit->text().size());
    // With 4 characters, (-2, 10) selects 0..4, the whole text; (3, 1) becomes the empty range
    // 3..3.
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, startOffset, size);
    edit->setSelection(startOffset, endOffset - startOffset);
    // QLineEdit::insert replaces the selected text, so selecting the range first turns insert into
    // a replace; empty text with an empty range changes nothing.
    if (text.isEmpty()) {
        if (endOffset > startOffset)
            edit->del();
    } else {
        edit->insert(text);
    }
}

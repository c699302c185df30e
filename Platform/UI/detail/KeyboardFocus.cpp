#include "Platform/UI/detail/KeyboardFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/AccessibleTree.h"
#include "Platform/UI/detail/ViewAccessible.h"

namespace {

// The ring itself: drawn over the whole window, above everything, never touched.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void setTarget(const QRectF& rect)
    {
        if (rect == _target)
            return;
        _target = rect;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_target.isEmpty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A dark ring inside a white one reads on the white lists and on the blue bars alike. It
        // stays inside the window: round a row as wide as the window its sides would fall off it.
        const double halfStroke = 2.25;
        const QRectF outer
            = _target.adjusted(-1.5, -1.5, 1.5, 1.5)
                  .intersected(QRectF(rect()).adjusted(halfStroke, halfStroke, -halfStroke, -halfStroke));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 4.5));
        painter.drawRoundedRect(outer, 5, 5);
        painter.setPen(QPen(QColor(0x0b, 0x5c, 0xd6), 2.5));
        painter.drawRoundedRect(outer, 5, 5);
    }

private:
    QRectF _target;
};

bool isInside(const QObject* node, const View* scope)
{
    const View* view = AccessibleTree::viewOf(node);
    return view && scope && (view == scope || view->isDescendantOfView(scope));
}

// Whether the focus can be on the node: shown, and inside the modal view when one shows.
bool isUsable(const QObject* node, const View* scope)
{
    const View* view = node ? AccessibleTree::viewOf(node) : nullptr;
    return view && AccessibleTree::isShown(view) && (!scope || isInside(node, scope));
}

// The row of a list that a view is (or is inside), with its list; nullptr when none.
TableViewCell* rowOf(View* view, TableView** table = nullptr)
{
    for (View* v = view; v; v = v->superview()) {
        auto* list = qobject_cast<TableView*>(v->superview());
        auto* cell = qobject_cast<TableViewCell*>(v);
        if (list && cell) {
            if (table)
                *table = list;
            return cell;
        }
    }
    return nullptr;
}

void press(QObject* node)
{
    if (auto* part = qobject_cast<AccessibilityElement*>(node)) {
        part->activate();
        return;
    }
    if (View* view = AccessibleTree::viewOf(node))
        view->accessibilityActivate();
}

}  // namespace

KeyboardFocus::KeyboardFocus(Window* window) : QObject(window), _window(window)
{
    _follow.setInterval(150);
    connect(&_follow, &QTimer::timeout, this, &KeyboardFocus::updateRing);
}

KeyboardFocus* KeyboardFocus::of(Window* window)
{
    if (!window)
        return nullptr;
    if (auto* focus = window->findChild<KeyboardFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return focus;
    return new KeyboardFocus(window);
}

QObject* KeyboardFocus::focusedNode(Window* window)
{
    auto* focus = window ? window->findChild<KeyboardFocus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return focus ? focus->current() : nullptr;
}

void KeyboardFocus::focusNode(Window* window, QObject* node, bool byKey)
{
    if (KeyboardFocus* focus = of(window))
        focus->setCurrent(node, byKey);
}

void KeyboardFocus::modalShown(Window* window)
{
    KeyboardFocus* focus = of(window);
    if (!focus)
        return;
    View* modal = AccessibleTree::modalScope(window);
    if (focus->_node && !isInside(focus->_node, modal))
        focus->_beforeModal = focus->_node;
    // The modal view's buttons are in place once its own layout ran: take the focus after it.
    QTimer::singleShot(0, focus, [focus]() {
        if (!focus->_window)
            return;
        View* scope = AccessibleTree::modalScope(focus->_window);
        if (!scope || isInside(focus->_node, scope))
            return;
        const QList<QObject*> chain = AccessibleTree::focusChain(focus->_window);
        QObject* first = nullptr;
        for (QObject* node : chain) {
            if (!first)
                first = node;
            // Its first choice, not its title: Return answers it at once.
            const View* view = AccessibleTree::viewOf(node);
            if (qobject_cast<AccessibilityElement*>(node)
                || (view && (view->accessibilityTraits() & AccessibilityTraitButton))) {
                first = node;
                break;
            }
        }
        if (first)
            focus->setCurrent(first, false);
    });
}

QObject* KeyboardFocus::current() const
{
    if (!_window)
        return nullptr;
    const View* scope = AccessibleTree::modalScope(_window);
    if (isUsable(_node, scope))
        return _node.data();
    if (isUsable(_beforeModal, scope))
        return _beforeModal.data();
    return nullptr;
}

void KeyboardFocus::setCurrent(QObject* node, bool byKey)
{
    QObject* before = current();
    if (before && before != node) {
        // Leaving a field by key ends its typing, so the keys that follow move the focus again.
        if (auto* field = qobject_cast<TextField*>(AccessibleTree::viewOf(before)); field && field->isFirstResponder())
            field->resignFirstResponder();
    }
    _node = node;
    if (byKey)
        _ringShown = true;
    if (node && byKey) {
        reveal(node);
        if (auto* field = qobject_cast<TextField*>(AccessibleTree::viewOf(node)); field && field->isEnabled())
            field->becomeFirstResponder();
    }
    if (node && Accessibility::isActive()) {
        QAccessibleEvent event(ViewAccessible::objectOfNode(node), QAccessible::Focus);
        ViewAccessible::post(&event);
    }
    updateRing();
}

bool KeyboardFocus::handleKey(QKeyEvent* event)
{
    if (!_window)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        return moveInChain(back ? -1 : 1);
    }
    // The field the rider types in has the focus, however it took the keys (a tap, its screen).
    if (View* typing = AccessibleTree::viewOf(QApplication::focusWidget()); typing && typing->window() == _window) {
        QObject* field = AccessibleTree::nodeOf(typing);
        if (isUsable(field, AccessibleTree::modalScope(_window)))
            _node = field;
    }
    QObject* node = current();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!node)
            return false;
        _ringShown = true;
        updateRing();
        if (!event->isAutoRepeat())
            press(node);
        return true;
    }
    // The views under the focus first: the map pans and zooms with its keys.
    for (View* v = node ? AccessibleTree::viewOf(node) : nullptr; v; v = v->superview()) {
        if (v->keyPressed(key, mods)) {
            _ringShown = true;
            updateRing();
            return true;
        }
    }
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left: return moveInList(-1);
    case Qt::Key_Down:
    case Qt::Key_Right: return moveInList(1);
    case Qt::Key_PageUp: return scrollPage(-1);
    case Qt::Key_PageDown: return scrollPage(1);
    default: return false;
    }
}

bool KeyboardFocus::moveFromInput(View* field, bool forward)
{
    if (field)
        _node = AccessibleTree::nodeOf(field);
    return moveInChain(forward ? 1 : -1);
}

void KeyboardFocus::touched(Window* window)
{
    // Nothing is made for a rider who never used a key.
    auto* focus = window ? window->findChild<KeyboardFocus*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!focus || !focus->_ringShown)
        return;
    focus->_ringShown = false;
    focus->updateRing();
}

bool KeyboardFocus::moveInChain(int step)
{
    const QList<QObject*> chain = AccessibleTree::focusChain(_window);
    if (chain.isEmpty())
        return false;
    const qsizetype at = chain.indexOf(current());
    qsizetype next;
    if (at < 0)
        next = step > 0 ? 0 : chain.size() - 1;
    else
        next = (at + step + chain.size()) % chain.size();
    setCurrent(chain.at(next), true);
    return true;
}

bool KeyboardFocus::moveInList(int step)
{
    QObject* node = current();
    if (!node)
        return moveInChain(step);
    View* view = AccessibleTree::viewOf(node);
    // Down from a field goes into the list below it: the suggestions for what was typed.
    if (step > 0 && qobject_cast<TextField*>(view)) {
        const QList<QObject*> chain = AccessibleTree::focusChain(_window);
        for (qsizetype i = chain.indexOf(node) + 1; i > 0 && i < chain.size(); ++i) {
            if (rowOf(AccessibleTree::viewOf(chain.at(i)))) {
                setCurrent(chain.at(i), true);
                return true;
            }
        }
    }
    // A table has cells only for the rows in sight: the next row is scrolled to and then taken.
    TableView* table = nullptr;
    const TableViewCell* cell = rowOf(view, &table);
    if (const std::optional<IndexPath> path = cell ? table->indexPathForCell(cell) : std::nullopt) {
        std::optional<IndexPath> next;
        int section = path->section;
        int row = path->row + step;
        while (section >= 0 && section < table->numberOfSections()) {
            if (row >= 0 && row < table->numberOfRowsInSection(section)) {
                next = IndexPath::indexPathForRow(row, section);
                break;
            }
            section += step;
            if (section >= 0 && section < table->numberOfSections())
                row = step > 0 ? 0 : table->numberOfRowsInSection(section) - 1;
        }
        if (!next)
            return true;  // the list's end: the focus stays
        table->scrollToRowAtIndexPath(*next, TableViewScrollPosition::None, false);
        table->layoutIfNeeded();
        if (TableViewCell* nextCell = table->cellForRowAtIndexPath(*next)) {
            setCurrent(AccessibleTree::nodeOf(nextCell), true);
            return true;
        }
    }
    // Elsewhere in a scrolling strip or list: its next element; outside any, the next of all.
    ScrollView* scroll = nullptr;
    for (View* v = view; v && !scroll; v = v->superview())
        scroll = qobject_cast<ScrollView*>(v);
    if (!scroll)
        return moveInChain(step);
    QList<QObject*> inList;
    for (QObject* n : AccessibleTree::focusChain(_window))
        if (isInside(n, scroll))
            inList.append(n);
    const qsizetype at = inList.indexOf(node);
    if (at < 0 || at + step < 0 || at + step >= inList.size())
        return moveInChain(step);
    setCurrent(inList.at(at + step), true);
    return true;
}

bool KeyboardFocus::scrollPage(int direction)
{
    ScrollView* scroll = nullptr;
    if (QObject* node = current())
        for (View* v = AccessibleTree::viewOf(node); v && !scroll; v = v->superview())
            if (auto* s = qobject_cast<ScrollView*>(v); s && s->isScrollEnabled() && s->canScrollVertically())
                scroll = s;
    if (!scroll) {
        // No focus in a list: the largest list in sight.
        double largest = 0;
        const std::function<void(View*)> look = [&](View* v) {
            for (View* sub : v->subviews()) {
                if (sub->isHidden() || sub->alpha() <= 0.01)
                    continue;
                if (auto* s = qobject_cast<ScrollView*>(sub);
                    s && s->isScrollEnabled() && s->canScrollVertically() && s->width() * s->height() > largest) {
                    largest = s->width() * s->height();
                    scroll = s;
                }
                look(sub);
            }
        };
        View* scope = AccessibleTree::modalScope(_window);
        look(scope ? scope : _window.data());
    }
    if (!scroll)
        return false;
    QPointF offset = scroll->contentOffset();
    offset.ry() += direction * std::max(1.0, scroll->height() - 44);
    offset.setY(std::clamp(offset.y(), scroll->minimumContentOffset().y(), scroll->maximumContentOffset().y()));
    scroll->setContentOffset(offset, false);
    _ringShown = true;
    updateRing();
    return true;
}

void KeyboardFocus::reveal(QObject* node)
{
    View* view = AccessibleTree::viewOf(node);
    for (View* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        auto* scroll = qobject_cast<ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        const QRectF inScroll = scroll->convertRectFromView(AccessibleTree::frameInWindow(node), nullptr);
        scroll->scrollRectToVisible(inScroll, false);
    }
}

QRectF KeyboardFocus::ringFrame() const
{
    QObject* node = current();
    if (!_ringShown || !node)
        return {};
    return AccessibleTree::frameInWindow(node);
}

void KeyboardFocus::updateRing()
{
    const QRectF frame = ringFrame();
    QWidget* host = _window && _window->widget() ? _window->widget()->parentWidget() : nullptr;
    if (frame.isEmpty() || !host) {
        if (_ring)
            _ring->hide();
        _follow.stop();
        return;
    }
    if (!_ring) {
        _ring = new FocusRing(host);
        _ring->setGeometry(host->rect());
    }
    static_cast<FocusRing*>(_ring.data())->setTarget(frame);
    _ring->setGeometry(host->rect());
    _ring->show();
    _ring->raise();
    // The ring follows what it marks while it shows (a list scrolling, a screen sliding in).
    if (!_follow.isActive())
        _follow.start();
}

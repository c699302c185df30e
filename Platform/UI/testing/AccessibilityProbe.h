#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class View;
class Window;

// Reads a window as a screen reader does, through the toolkit's accessibility interfaces only:
// the tree of nodes, their roles, names, values and states, and their actions. For tests.
class AccessibilityProbe {
public:
    explicit AccessibilityProbe(Window* window);

    // The window's node and every node below it, depth-first.
    QList<QAccessibleInterface*> nodes() const;
    // The first node whose name is `name` (and whose role is `role`, unless NoRole).
    QAccessibleInterface* find(const QString& name, QAccessible::Role role = QAccessible::NoRole) const;
    // The first node whose name starts with `prefix`.
    QAccessibleInterface* findStartingWith(const QString& prefix, QAccessible::Role role = QAccessible::NoRole) const;
    // The node that stands for a view (nullptr when the view is not in the tree).
    QAccessibleInterface* nodeOf(View* view) const;
    // The element the keyboard's focus is on, as the window reports its focus to a reader
    // (nullptr when nothing has it), and its name.
    QAccessibleInterface* focused() const;
    QString focusedName() const;

    // The node's press and long press, as a screen reader asks for them.
    static bool press(QAccessibleInterface* node);
    static bool showMenu(QAccessibleInterface* node);
    static bool hasAction(QAccessibleInterface* node, const QString& action);
    // "Button 返回" — role and name, for messages.
    static QString describe(QAccessibleInterface* node);
    static QString roleName(QAccessible::Role role);

    // What a rider who cannot see the screen meets on it: every control in sight (a control, a
    // cell, a view that takes taps) must be a node with a role, a name and a press, and every text
    // in sight must be said by some node.
    struct Audit {
        int nodes = 0;
        int elements = 0;
        int controls = 0;
        int texts = 0;
        QStringList problems;
    };
    Audit audit() const;

private:
    Window* _window;
};

#pragma once

#include <QAccessible>
#include <QPointer>
#include <functional>

class View;

// A node of the accessible tree (see AccessibleTree) as the toolkit's accessibility sees it: its
// role, name, value, states, text and actions, for the Linux accessibility bus. Made by a factory
// the window installs, for the widgets behind views, for the parts of views and for the text
// input of a field.
class ViewAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit ViewAccessible(QObject* node);

    // Installs the factory once; cheap, and nothing is built until a screen reader asks.
    static void install();
    // The node a widget or part stands for (a view's widget stands for the view).
    static QObject* nodeOfObject(QObject* object);
    // The object the toolkit's accessibility knows a node by (a view's widget).
    static QObject* objectOfNode(QObject* node);
    // Hands an event to the listening screen reader.
    static void post(QAccessibleEvent* event);
    // A listener of a test's own, which hears every event instead of the toolkit's bridge, and
    // for which the views tell what changes as for a screen reader (nullptr to remove it).
    static void setListener(const std::function<void(QAccessibleEvent*)>& listener);
    static bool hasListener();

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Actions.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // Text (a label's or a field's).
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Editing (a field's text, as if typed).
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    View* view() const;
    bool hasText() const;
    bool isEditable() const;
    QString content() const;
    QList<QObject*> children() const;

    QPointer<QObject> _node;    // a View, an AccessibilityElement or a field's text input
    QPointer<QObject> _object;  // what the toolkit knows it by
};

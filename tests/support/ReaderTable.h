#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "Platform/UI/Window.h"
#include "Platform/UI/detail/ViewAccessible.h"
#include "Platform/UI/testing/AccessibilityProbe.h"
#include "Platform/UI/testing/UIDriver.h"

// A screen as a rider who cannot see it meets it, through QAccessible alone: tables of the
// controls a screen reader finds by their words, and what it is told while it listens.
namespace ReaderTable {

struct Row {
    QString name;
    QAccessible::Role role;
    // What a tap on the control does, checked after the reader's press; none: the row is only read.
    std::function<bool()> pressed = {};
    bool selected = false;
};

// Every node of the window, "Button 返回", one a line: what a failed look-up had to choose from.
inline QString allNames(Window* window)
{
    QStringList names;
    for (QAccessibleInterface* node : AccessibilityProbe(window).nodes())
        names << AccessibilityProbe::describe(node);
    return names.join(QLatin1Char('\n'));
}

// Each row in turn: its control is found by its words and role, selected or not as the row says,
// and its press does what the row expects of a tap. `afterPress` brings the screen back.
inline void check(UIDriver& ui, Window* window, const QList<Row>& rows, const std::function<void()>& afterPress)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        QAccessibleInterface* node = AccessibilityProbe(window).find(row.name, row.role);
        ASSERT_TRUE(node) << allNames(window).toStdString();
        EXPECT_EQ(node->state().selected, row.selected);
        if (!row.pressed)
            continue;
        ASSERT_TRUE(AccessibilityProbe::press(node));
        EXPECT_TRUE(ui.pumpUntil(row.pressed, 3000));
        ui.pump(300);
        if (afterPress)
            afterPress();
    }
}

struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

// Listens as a screen reader does until the object goes: each event with the words of its node.
class Listener {
public:
    Listener()
    {
        ViewAccessible::setListener([this](QAccessibleEvent* event) {
            QAccessibleInterface* node = event->accessibleInterface();
            _heard.append({event->type(), node ? node->role() : QAccessible::NoRole,
                           node ? node->text(QAccessible::Name) : QString()});
        });
    }
    ~Listener() { ViewAccessible::setListener(nullptr); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Whether an event of this type was told of a node of this role whose words start with
    // `prefix` (and are not `besides`).
    bool told(QAccessible::Event type, QAccessible::Role role, const QString& prefix,
              const QString& besides = QString()) const
    {
        for (const Heard& h : _heard)
            if (h.type == type && h.role == role && h.name.startsWith(prefix)
                && (besides.isEmpty() || h.name != besides))
                return true;
        return false;
    }

private:
    QList<Heard> _heard;
};

}  // namespace ReaderTable

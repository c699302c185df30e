#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "Platform/UI/View.h"

class Button;

// An item of the navigation bar: a custom view (usually a button) or a titled button.
// Owned by the navigation item it is given to; it owns its view.
class BarButtonItem : public QObject {
    Q_OBJECT
public:
    static BarButtonItem* initWithCustomView(View* view);
    // A plain text button that calls `action` when tapped (guarded by `target`).
    template <class T>
    static BarButtonItem* initWithTitle(const QString& title, T* target, void (T::*action)())
    {
        QPointer<T> guard(target);
        return initWithTitle(title, [guard, action]() {
            if (guard)
                (guard.data()->*action)();
        });
    }
    static BarButtonItem* initWithTitle(const QString& title, const std::function<void()>& action);
    ~BarButtonItem() override;

    View* customView() const { return _customView; }
    QString title() const { return _title; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // A left item that takes the place of the bar's back button: Escape, Alt+Left, the mouse's
    // back button and a drag from the window's left edge press it as they would the back button.
    bool isBackItem() const { return _backItem; }
    void setBackItem(bool backItem) { _backItem = backItem; }

private:
    BarButtonItem() = default;
    QPointer<View> _customView;
    QString _title;
    bool _enabled = true;
    bool _backItem = false;
};

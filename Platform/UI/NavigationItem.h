#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/View.h"

class View;
class BarButtonItem;

// What a screen shows in the navigation bar while it is on top. Owns its items and title view;
// replacing one deletes the old one.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* owner);
    ~NavigationItem() override;

    QString title() const { return _title; }
    void setTitle(const QString& title);
    View* titleView() const { return _titleView; }
    void setTitleView(View* view);

    BarButtonItem* leftBarButtonItem() const { return _left; }
    void setLeftBarButtonItem(BarButtonItem* item);
    // The first is the rightmost.
    QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    BarButtonItem* rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem* item);

    bool hidesBackButton() const { return _hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);

    // A control of the screen's own that is its way back while the screen hides the navigation
    // bar (a search bar's "返回"): Escape, Alt+Left, the mouse's back button and a drag from the
    // left edge press it as they would the bar's back button.
    Control* backControl() const { return _backControl; }
    void setBackControl(Control* control) { _backControl = control; }

signals:
    void changed();

private:
    void release(QObject* object);

    QString _title;
    QPointer<View> _titleView;
    QPointer<BarButtonItem> _left;
    QList<QPointer<BarButtonItem>> _right;
    bool _hidesBackButton = false;
    QPointer<Control> _backControl;
};

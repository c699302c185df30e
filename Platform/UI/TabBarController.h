#pragma once

#include <QList>
#include <QPointer>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarControllerDelegate.h"
#include "Platform/UI/ViewController.h"

// Screens side by side behind a tab bar at the bottom: the selected screen's view fills the
// area above the bar's place (the whole height less TabBar::kHeight, also while the bar is
// hidden, so a screen may put its own buttons there). The bar keeps the height a screen gives
// it. The tabs show the screens' tab-bar items (their titles unless set otherwise), at most
// TabBar::kMaximumButtons of them: screens beyond that are reachable from code only. The
// controller owns its screens; only the selected one is in the view and hears the appearance
// calls.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    TabBarController();

    QList<ViewController*> viewControllers() const;
    // Replaces the screens (deleting the ones no longer listed) and selects the first.
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    int selectedIndex() const { return _selected; }
    // Switches in code (no delegate call); an index out of range does nothing.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);

    TabBar* tabBar();
    TabBarControllerDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(TabBarControllerDelegate* delegate) { _delegate = delegate; }
    // Where the selected screen's view goes, in this controller's view.
    QRectF contentFrame();

protected:
    void loadView() override;
    QSizeF sizeForChild(const ViewController*) override { return contentFrame().size(); }

private:
    void show(int index);
    void tabTapped(int index);
    void layoutContent();

    QList<QPointer<ViewController>> _controllers;
    int _selected = -1;
    TabBar* _bar = nullptr;
    DelegateRef<TabBarControllerDelegate> _delegate;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

#include "Platform/UI/StatusBar.h"

class View;
class NavigationItem;
class NavigationController;
class TabBarController;
class TabBarItem;

// A screen. Its view is made on first use (loadView, then viewDidLoad); the navigation
// controller, the window and modal presentation call the appearance methods in the phone's
// order: the incoming screen's viewDidLoad, the outgoing viewWillDisappear, the incoming
// viewWillAppear, (the transition), the outgoing viewDidDisappear, the incoming viewDidAppear.
//
// Ownership: a screen is owned by its navigation controller, its parent controller, the
// controller presenting it, or the window. A screen popped or dismissed is deleted once its
// transition is over; its destructor is the teardown.
class ViewController : public QObject {
    Q_OBJECT
public:
    ViewController();
    ~ViewController() override;

    View* view();
    bool isViewLoaded() const { return !_view.isNull(); }
    void setView(View* view);

    QString title() const { return _title; }
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    NavigationController* navigationController() const;
    // The tab-bar controller this screen is a tab of (directly or inside a navigation stack).
    TabBarController* tabBarController() const;
    // What the screen's tab shows; its title follows the screen's until set.
    TabBarItem* tabBarItem();

    // Child controllers: their views are the parent's to place; appearance calls follow the parent's.
    ViewController* parentViewController() const { return _parent; }
    QList<ViewController*> childViewControllers() const;
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();

    // Modal presentation over the whole window (sliding up when animated).
    void presentViewController(ViewController* controller, bool animated,
                               const std::function<void()>& completion = nullptr);
    // Dismisses what this controller presents, or, when it presents nothing, itself.
    void dismissViewControllerAnimated(bool animated, const std::function<void()>& completion = nullptr);
    ViewController* presentedViewController() const { return _presented; }
    ViewController* presentingViewController() const { return _presenting; }

    // Between viewWillAppear and viewWillDisappear.
    bool isViewVisible() const { return _appearance == Appearance::Appearing || _appearance == Appearance::Appeared; }

    // Light text over a visible dark navigation bar, dark text otherwise.
    virtual StatusBar::Style preferredStatusBarStyle() const;
    // A screen that hides the navigation bar as it appears says so here, so that its view is
    // made at the size it will be shown at (the whole height) rather than below the bar.
    virtual bool prefersNavigationBarHidden() const { return false; }

protected:
    // Makes the view: a plain white view of the size it will be shown at (loadingBounds()).
    virtual void loadView();
    // The bounds the view will have once its container places it, as far as its place tells
    // before it is shown: viewDidLoad lays the screen out for this size, not the whole screen's.
    QRectF loadingBounds();
    // The size a child's view will be given in this controller's view.
    virtual QSizeF sizeForChild(const ViewController* child);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}

private:
    friend class NavigationController;
    friend class Popover;
    friend class TabBarController;
    friend class Window;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    // Appearance forwarding, for containers: begin (will-), then end (did-).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    void finishDismissal(bool animated, const std::function<void()>& completion);

    QPointer<View> _view;
    QString _title;
    NavigationItem* _navigationItem = nullptr;
    TabBarItem* _tabBarItem = nullptr;
    QPointer<ViewController> _parent;
    QList<QPointer<ViewController>> _children;
    QPointer<ViewController> _presented;
    QPointer<ViewController> _presenting;
    Appearance _appearance = Appearance::Disappeared;
    bool _transitionAnimated = false;
    bool _loading = false;
};

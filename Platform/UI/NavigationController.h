#pragma once

#include <QList>
#include <QPointer>

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewController.h"

class QAbstractAnimation;

// A stack of screens with a navigation bar. Pushing slides the new screen in from the right,
// popping slides it out; each changes the bar to the new top screen's navigation item. A screen
// taken off the stack is deleted once its transition is over (its viewDidDisappear has run).
// A change of the stack during a running transition first finishes that transition.
//
// Screens' views fill the area below the bar (y 64, or the whole view when the bar is hidden),
// and are made at that size before their viewDidLoad.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    NavigationController();
    static NavigationController* initWithRootViewController(ViewController* root);

    void pushViewController(ViewController* controller, bool animated);
    // The popped screen (deleted when the transition is over), or nullptr at the root.
    ViewController* popViewControllerAnimated(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    QList<ViewController*> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;
    // What the rider sees: the top screen, or what it presents.
    ViewController* visibleViewController() const;

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return _barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Where the top screen's view goes, in this controller's view.
    QRectF contentFrame();
    // True while a push or pop is sliding.
    bool isTransitioning() const { return !_transition.isNull(); }

protected:
    void loadView() override;
    // Below the bar, or the whole view for a screen that hides the bar as it appears: the bar's
    // state at the moment of loading is the outgoing screen's, not the incoming one's.
    QSizeF sizeForChild(const ViewController* child) override;

private:
    void transition(ViewController* from, ViewController* to, bool animated, bool forward,
                    const QList<ViewController*>& removed);
    void finishRunningTransition();
    void layoutContent();

    QList<QPointer<ViewController>> _stack;
    NavigationBar* _bar = nullptr;
    bool _barHidden = false;
    QPointer<QAbstractAnimation> _transition;
};

/*
 * Manages a stack of view controllers shown one at a time under a navigation bar. Push, pop and
 * setViewControllers first finish any running transition, then change the stack and call
 * transition. transition places the incoming view, starts the appearance callbacks, points the bar
 * at the new top item and runs a slide. When the slide completes, it removes the outgoing view and
 * deletes popped controllers. The stack holds guarded pointers, so controllers destroyed elsewhere
 * drop out of viewControllers().
 */
#include "Platform/UI/NavigationController.h"

#include <QAbstractAnimation>

#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/EdgeBackGesture.h"
#include "Platform/UI/detail/NavigationContainerView.h"
#include "Platform/UI/detail/ViewAnimator.h"

NavigationController::NavigationController() = default;

NavigationController* NavigationController::initWithRootViewController(ViewController* root)
{
    auto* nav = new NavigationController();
    if (root)
        nav->setViewControllers({root}, false);
    return nav;
}

void NavigationController::loadView()
{
    auto* container = new NavigationContainerView(Screen::bounds(), [this]() { layoutContent(); });
    _bar = new NavigationBar();
    _bar->setAutoresizingMask(AutoresizingFlexibleWidth);
    _bar->setHidden(_barHidden);
    container->setBar(_bar);
    container->addSubview(_bar);
    EdgeBackGesture::install(container, _bar);
    setView(container);
}

NavigationBar* NavigationController::navigationBar()
{
    // Asking for the view makes sure loadView has run, which is where the bar is created.
    view();
    return _bar;
}

QRectF NavigationController::contentFrame()
{
    const QRectF b = view()->bounds();
    // With the bar hidden, the content covers the whole view, status bar strip included; otherwise
    // it starts below both bars.
    if (_barHidden)
        return QRectF(0, 0, b.width(), b.height());
    const double top = Screen::statusBarHeight() + Screen::navigationBarHeight();
    return QRectF(0, top, b.width(), b.height() - top);
}

QSizeF NavigationController::sizeForChild(const ViewController* child)
{
    const QRectF b = view()->bounds();
    // The size follows the child's own preference rather than the bar's current state, so a child
    // that hides the bar is sized to the full height.
    if (child && child->prefersNavigationBarHidden())
        return b.size();
    return QSizeF(b.width(), b.height() - Screen::statusBarHeight() - Screen::navigationBarHeight());
}

void NavigationController::layoutContent()
{
    if (!_bar)
        return;
    _bar->setFrame(QRectF(0, Screen::statusBarHeight(), view()->width(), Screen::navigationBarHeight()));
    // During a transition, the animation's step and done callbacks own the top view's frame.
    if (isTransitioning())
        return;
    if (ViewController* top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame());
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    _barHidden = hidden;
    if (!_bar)
        return;
    _bar->setHidden(hidden);
    view()->setNeedsDisplay();
    layoutContent();
    if (Window* window = view()->window())
        window->updateStatusBarAppearance();
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> out;
    for (const auto& c : _stack)
        if (c)
            out.append(c.data());
    return out;
}

ViewController* NavigationController::topViewController() const
{
    // Walks from the end, skipping controllers that were already destroyed.
    for (auto it = _stack.crbegin(); it != _stack.crend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    // A controller presented by the navigation controller itself wins; otherwise the chain of
    // presentations from the top controller is followed to its end.
    if (presentedViewController())
        return presentedViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // Null and already-stacked controllers are ignored, so no controller is on the stack twice.
    if (!controller || viewControllers().contains(controller))
        return;
    // A transition still running is jumped to its end first, so its completion runs before the
    // stack changes again.
    finishRunningTransition();
    ViewController* from = topViewController();
    addChildViewController(controller);
    _stack.append(controller);
    transition(from, controller, animated, true, {});
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    finishRunningTransition();
    const QList<ViewController*> stack = viewControllers();
    // The root is never popped: with fewer than two controllers, nothing changes and null is
    // returned.
    if (stack.size() < 2)
        return nullptr;
    ViewController* from = stack.last();
    _stack.removeLast();
    // The popped controller goes in the removed list, so it is detached and deleted when the
    // transition completes.
    transition(from, stack[stack.size() - 2], animated, false, {from});
    return from;
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    finishRunningTransition();
    const QList<ViewController*> stack = viewControllers();
    const int index = static_cast<int>(stack.indexOf(controller));
    // An unknown controller or the current top returns an empty list with no transition.
    if (index < 0 || index == stack.size() - 1)
        return {};
    const QList<ViewController*> removed = stack.mid(index + 1);
    _stack.clear();
    for (ViewController* c : stack.mid(0, index + 1))
        _stack.append(c);
    transition(stack.last(), controller, animated, false, removed);
    return removed;
}

QList<ViewController*> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const QList<ViewController*> stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    finishRunningTransition();
    const QList<ViewController*> old = viewControllers();
    ViewController* from = topViewController();
    QList<ViewController*> removed;
    for (ViewController* c : old)
        if (!controllers.contains(c))
            removed.append(c);
    _stack.clear();
    for (ViewController* c : controllers) {
        // Nulls and repeats in the new list are dropped; the first occurrence keeps its place.
        if (!c || viewControllers().contains(c))
            continue;
        addChildViewController(c);
        _stack.append(c);
    }
    ViewController* to = topViewController();
    // The change slides forward when the new top was not already on the stack, or when the stack
    // is now empty.
    const bool forward = !to || !old.contains(to);
    transition(from, to, animated && from != to, forward, removed);
}

void NavigationController::finishRunningTransition()
{
    if (_transition) {
        QAbstractAnimation* running = _transition;
        running->setCurrentTime(running->totalDuration());
    }
}

void NavigationController::transition(ViewController* from, ViewController* to, bool animated, bool forward,
                                      const QList<ViewController*>& removed)
{
    View* container = view();
    const bool visible = isViewVisible();
    // The change animates only when the view is visible, from and to differ and animations are
    // enabled; otherwise it runs with duration 0.
    animated = animated && visible && from && to && from != to && Animation::areAnimationsEnabled();
    const QRectF content = contentFrame();
    const double w = content.width();
    View* toView = to ? to->view() : nullptr;
    View* fromView = from && from != to && from->isViewLoaded() ? from->view() : nullptr;
    if (toView) {
        // A push starts the new view a full width to the right; a pop starts it a third of a width
        // to the left. With width 320 that is 320 or about -106.7.
        toView->setFrame(content.translated(animated ? (forward ? w : -w / 3) : 0, 0));
        toView->setHidden(false);
        // On a pop the incoming view goes below the outgoing one, which slides off over it;
        // otherwise it goes just below the bar.
        if (fromView && fromView->superview() == container && !forward)
            container->insertSubviewBelowSubview(toView, fromView);
        else
            container->insertSubviewBelowSubview(toView, _bar);
    }
    if (visible && from != to) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    if (to) {
        QPointer<NavigationController> self(this);
        // A back button is shown whenever the stack holds more than one controller. Its callback
        // holds a guarded pointer, so a tap after the controller is gone does nothing.
        _bar->showItem(to->navigationItem(), _stack.size() > 1, [self]() {
            if (self)
                self->popViewControllerAnimated(true);
        });
    } else {
        _bar->showItem(nullptr, false, nullptr);
    }
    if (Window* window = container->window())
        window->updateStatusBarAppearance();

    QPointer<NavigationController> self(this);
    // Everything the animation callbacks capture is guarded, because controllers and views may be
    // deleted before the animation ends.
    QPointer<ViewController> guardFrom(from), guardTo(to);
    QPointer<View> guardFromView(fromView), guardToView(toView);
    QList<QPointer<ViewController>> gone;
    for (ViewController* c : removed)
        gone.append(c);
    // The incoming screen may hide or show the bar in its viewWillAppear: it goes to the area
    // the bar leaves it then.
    auto step = [self, guardFromView, guardToView, content, w, forward](double t) {
        // Example, forward with width 320: at t 0.5 the incoming view is 160 to the right and the
        // outgoing one about 53.3 to the left.
        if (guardToView)
            guardToView->setFrame(
                (self ? self->contentFrame() : content).translated(forward ? w * (1 - t) : -w / 3 * (1 - t), 0));
        if (guardFromView)
            guardFromView->setFrame(content.translated(forward ? -w / 3 * t : w * t, 0));
    };
    auto done = [self, guardFrom, guardTo, guardFromView, guardToView, content, gone, visible]() {
        if (guardFromView) {
            guardFromView->removeFromSuperview();
            // The outgoing view is reset to the content frame and reparented to its controller, so
            // it can be shown again later.
            guardFromView->setFrame(content);
            if (guardFrom)
                guardFromView->setParent(guardFrom);
        }
        if (guardToView)
            guardToView->setFrame(self ? self->contentFrame() : content);
        if (visible && guardFrom != guardTo) {
            if (guardFrom)
                guardFrom->endAppearanceTransition();
            if (guardTo)
                guardTo->endAppearanceTransition();
        }
        for (const auto& c : gone) {
            // A removed controller that is back on the stack by now is kept; the others are
            // detached and deleted later.
            if (!c || (self && self->viewControllers().contains(c.data())))
                continue;
            c->removeFromParentViewController();
            c->deleteLater();
        }
        if (self && self->isViewLoaded())
            if (Window* window = self->view()->window())
                window->updateStatusBarAppearance();
    };
    // The running animation is kept so the next stack change can finish it first.
    _transition = ViewAnimator::run(this, animated ? 0.35 : 0, View::AnimationCurve::EaseOut, step, done);
}

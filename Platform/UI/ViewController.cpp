/*
 * Manages a screen's view, made on first use, and its place in a tree of parent and child
 * controllers. It also handles modal presentation over a window and the will-/did- appearance
 * callbacks. view() builds the view through loadView at the size loadingBounds derives from the
 * parent, the presenter or the screen, and setView links view and controller both ways.
 * beginAppearanceTransition and endAppearanceTransition step a four-state machine and pass the
 * call to children whose views sit inside this one; a navigation controller passes it only to its
 * top screen. presentViewController and finishDismissal pair the _presented/_presenting links,
 * slide the view through ViewAnimator, and finish in the animation's completion, where QPointer
 * guards each controller.
 */
#include "Platform/UI/ViewController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/ViewAnimator.h"

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Unlinks this screen from its presenter and its parent list first, so neither keeps a back
    // link to it while it is torn down.
    if (_presenting && _presenting->_presented == this)
        _presenting->_presented = nullptr;
    if (_parent)
        _parent->_children.removeAll(this);
    // The view is deleted here even when another view's tree holds it, because the view belongs to
    // this controller.
    delete _view.data();
}

View* ViewController::view()
{
    // _loading stops recursion: a loadView override that calls view() gets null instead of
    // re-entering. viewDidLoad runs after the flag is cleared, so it can call view() and get the
    // finished view.
    if (!_view && !_loading) {
        _loading = true;
        loadView();
        // A loadView override that made no view still leaves the screen with a bare view at the
        // expected size.
        if (!_view)
            setView(new View(loadingBounds()));
        _loading = false;
        viewDidLoad();
    }
    return _view.data();
}

void ViewController::setView(View* view)
{
    // Setting the current view again returns early, so that view is not deleted.
    if (_view == view)
        return;
    if (_view) {
        // The old view is unlinked before deletion so it no longer points back at this controller.
        _view->_viewController = nullptr;
        delete _view.data();
    }
    _view = view;
    if (view) {
        view->_viewController = this;
        // A view outside any view tree is given this controller as its QObject parent, so it is
        // not left without an owner.
        if (!view->superview())
            view->setParent(this);
    }
}

QRectF ViewController::loadingBounds()
{
    QSizeF size;
    // For example, with a screen 320 by 480, a status bar of 20 and a navigation bar of 44, the
    // last branch gives 320 by 416.
    if (_parent)
        size = _parent->sizeForChild(this);
    else if (_presenting || qobject_cast<Window*>(parent()) || prefersNavigationBarHidden())
        size = Screen::bounds().size();  // presented, the window's root, or without a bar
    else  // made before it has a place: screens are pushed under a visible bar
        size = QSizeF(Screen::bounds().width(),
                      Screen::bounds().height() - Screen::statusBarHeight() - Screen::navigationBarHeight());
    return QRectF(QPointF(0, 0), size);
}

QSizeF ViewController::sizeForChild(const ViewController* child)
{
    // A child's view is placed by its parent screen, which gives it its own bounds.
    Q_UNUSED(child);
    // child is ignored, so all children get this view's whole size. If this view is not loaded
    // yet, loadingBounds asks this controller's own parent in turn, so the size resolves up the
    // chain.
    return isViewLoaded() ? _view->bounds().size() : loadingBounds().size();
}

void ViewController::loadView()
{
    auto* v = new View(loadingBounds());
    v->setBackgroundColor(Color::whiteColor());
    setView(v);
}

void ViewController::setTitle(const QString& title)
{
    _title = title;
    navigationItem()->setTitle(title);
    // The tab item is only updated if it already exists, and only while its title is empty, so a
    // title set on the tab directly is kept.
    if (_tabBarItem && _tabBarItem->title().isEmpty())
        _tabBarItem->setTitle(title);
}

TabBarItem* ViewController::tabBarItem()
{
    if (!_tabBarItem) {
        _tabBarItem = new TabBarItem(this);
        // A tab item made after setTitle starts with the screen's current title.
        _tabBarItem->setTitle(_title);
    }
    return _tabBarItem;
}

TabBarController* ViewController::tabBarController() const
{
    // The search starts at the parent, so a tab-bar controller never finds itself. The nearest
    // enclosing one wins.
    for (ViewController* c = _parent; c; c = c->_parent)
        if (auto* tabs = qobject_cast<TabBarController*>(c))
            return tabs;
    return nullptr;
}

NavigationItem* ViewController::navigationItem()
{
    if (!_navigationItem)
        _navigationItem = new NavigationItem(this);
    return _navigationItem;
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* c = _parent; c; c = c->_parent)
        if (auto* nav = qobject_cast<NavigationController*>(c))
            return nav;
    return nullptr;
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> out;
    // Entries whose controller has been deleted are null QPointers and are skipped.
    for (const auto& c : _children)
        if (c)
            out.append(c.data());
    return out;
}

void ViewController::addChildViewController(ViewController* child)
{
    // Null, self and a current child are ignored, so the same child is never listed twice.
    if (!child || child == this || child->_parent == this)
        return;
    // The child first leaves any old parent, so it sits in one parent's list at a time.
    child->removeFromParentViewController();
    child->_parent = this;
    // The parent becomes the child's QObject owner, so the child is deleted with it.
    child->setParent(this);
    _children.append(child);
}

void ViewController::removeFromParentViewController()
{
    if (!_parent)
        return;
    // Only the list link and _parent are dropped; the QObject parent set by addChildViewController
    // stays as it is.
    _parent->_children.removeAll(this);
    _parent = nullptr;
}

StatusBar::Style ViewController::preferredStatusBarStyle() const
{
    NavigationController* nav = navigationController();
    if (!nav) {
        // A navigation controller with no enclosing one uses its own bar.
        if (auto* self = qobject_cast<const NavigationController*>(this))
            nav = const_cast<NavigationController*>(self);
    }
    if (nav && !nav->isNavigationBarHidden()) {
        const Color tint = nav->navigationBar()->barTintColor();
        // A weighted brightness of the bar tint. For example, r 0.2, g 0.4, b 0.8 gives 0.386,
        // under 0.75, so the text is light; white gives 1.0, so the text is dark.
        const double luminance = 0.299 * tint.r + 0.587 * tint.g + 0.114 * tint.b;
        return luminance < 0.75 ? StatusBar::Style::LightContent : StatusBar::Style::Default;
    }
    return StatusBar::Style::Default;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // A repeated call in the same direction is ignored, so each will- callback fires once per
        // transition.
        if (_appearance == Appearance::Appearing || _appearance == Appearance::Appeared)
            return;
        // Loads the view before viewWillAppear, so the override can use it.
        view();
        _appearance = Appearance::Appearing;
        // Kept for the did- callback, which endAppearanceTransition makes without the flag being
        // passed again.
        _transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (_appearance == Appearance::Disappearing || _appearance == Appearance::Disappeared)
            return;
        _appearance = Appearance::Disappearing;
        _transitionAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* child : childViewControllers()) {
        // A navigation controller passes the call only to its top screen; the screens under it in
        // the stack stay as they are.
        if (auto* nav = qobject_cast<NavigationController*>(this); nav && child != nav->topViewController())
            continue;
        // The isViewLoaded check comes first, so an unloaded child's view is not made here. A
        // child whose view is not inside this view is skipped.
        if (child->isViewLoaded() && _view && child->view()->isDescendantOfView(_view))
            child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    if (_appearance == Appearance::Appearing) {
        _appearance = Appearance::Appeared;
        viewDidAppear(_transitionAnimated);
    } else if (_appearance == Appearance::Disappearing) {
        _appearance = Appearance::Disappeared;
        viewDidDisappear(_transitionAnimated);
    }
    for (ViewController* child : childViewControllers()) {
        // Only children left mid-transition by beginAppearanceTransition are finished, so children
        // it skipped are untouched.
        if (child->_appearance == Appearance::Appearing || child->_appearance == Appearance::Disappearing)
            child->endAppearanceTransition();
    }
}

namespace {

// The controller whose view a full-screen presentation covers.
ViewController* coveredController(ViewController* presenter)
{
    // Climbs to the topmost ancestor, so a presentation from a screen inside a stack covers the
    // whole stack.
    ViewController* c = presenter;
    while (c->parentViewController())
        c = c->parentViewController();
    return c;
}

}  // namespace

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           const std::function<void()>& completion)
{
    // A presenter shows one controller at a time; while _presented is set, further calls do
    // nothing and their completion never runs.
    if (!controller || controller == this || _presented)
        return;
    ViewController* covered = coveredController(this);
    Window* window = covered->isViewLoaded() ? covered->view()->window() : nullptr;
    if (!window)
        window = Window::keyWindow();
    // Without a window nothing is linked or shown, and completion is not called.
    if (!window)
        return;
    _presented = controller;
    controller->_presenting = this;
    // The presenter becomes the QObject owner of what it presents.
    controller->setParent(this);
    View* incoming = controller->view();
    const QRectF full = window->bounds();
    incoming->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // When animated, the view starts one window height below: in a 320 by 480 window it starts at
    // y 480 and slides to 0.
    incoming->setFrame(full.translated(0, animated && Animation::areAnimationsEnabled() ? full.height() : 0));
    const bool coveredVisible = covered->isViewVisible();
    // The covered screen hears viewWillDisappear before the incoming screen hears viewWillAppear,
    // matching the order in the header.
    if (coveredVisible)
        covered->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(incoming);
    window->updateStatusBarAppearance();
    QPointer<ViewController> self(this), guardCovered(covered), guardIncoming(controller);
    const double startY = incoming->frame().y();
    ViewAnimator::run(
        incoming, animated ? 0.35 : 0, View::AnimationCurve::EaseOut,
        [guardIncoming, startY, full](double t) {
            // y is startY times (1 - t): with startY 480, t 0.5 puts it at 240, and t 1 at 0.
            if (guardIncoming && guardIncoming->isViewLoaded())
                guardIncoming->view()->setFrame(full.translated(0, startY * (1 - t)));
        },
        [guardCovered, guardIncoming, coveredVisible, completion]() {
            // The covered view is hidden once it is fully covered; finishDismissal shows it again.
            if (guardCovered && guardCovered->isViewLoaded())
                guardCovered->view()->setHidden(true);
            if (guardCovered && coveredVisible)
                guardCovered->endAppearanceTransition();
            if (guardIncoming)
                guardIncoming->endAppearanceTransition();
            if (completion)
                completion();
        });
}

void ViewController::dismissViewControllerAnimated(bool animated, const std::function<void()>& completion)
{
    // A screen inside a presented navigation stack dismisses the stack.
    ViewController* presenter = _presented ? this : nullptr;
    // Walks up from this screen to the nearest presented ancestor. For example, a screen pushed
    // inside a presented navigation controller has no _presenting of its own, but its parent does.
    for (ViewController* c = this; !presenter && c; c = c->_parent)
        presenter = c->_presenting;
    if (!presenter || !presenter->_presented) {
        // With nothing to dismiss, completion still runs, at once.
        if (completion)
            completion();
        return;
    }
    presenter->finishDismissal(animated, completion);
}

void ViewController::finishDismissal(bool animated, const std::function<void()>& completion)
{
    // The caller has checked that _presented is set.
    ViewController* outgoing = _presented;
    // Whatever the outgoing screen presents goes with it.
    if (outgoing->_presented)
        outgoing->finishDismissal(false, nullptr);
    ViewController* covered = coveredController(this);
    // The covered view is shown again before the slide, so it is visible under the outgoing view.
    if (covered->isViewLoaded())
        covered->view()->setHidden(false);
    const bool visible = outgoing->isViewVisible();
    if (visible) {
        // Appearance callbacks run only if the outgoing screen was visible; a covered screen that
        // was hidden hears nothing.
        outgoing->beginAppearanceTransition(false, animated);
        covered->beginAppearanceTransition(true, animated);
    }
    QPointer<ViewController> self(this), guardCovered(covered), guardOutgoing(outgoing);
    const QRectF start = outgoing->isViewLoaded() ? outgoing->view()->frame() : QRectF();
    ViewAnimator::run(
        outgoing, animated ? 0.35 : 0, View::AnimationCurve::EaseIn,
        [guardOutgoing, start](double t) {
            if (guardOutgoing && guardOutgoing->isViewLoaded())
                guardOutgoing->view()->setFrame(start.translated(0, start.height() * t));
        },
        [self, guardCovered, guardOutgoing, visible, completion]() {
            // If the outgoing controller is already deleted, all teardown is skipped, but
            // completion still runs.
            if (guardOutgoing) {
                // The window is read before removeFromSuperview, because after removal the view no
                // longer has one.
                Window* window = guardOutgoing->isViewLoaded() ? guardOutgoing->view()->window() : nullptr;
                if (guardOutgoing->isViewLoaded())
                    guardOutgoing->view()->removeFromSuperview();
                if (visible)
                    guardOutgoing->endAppearanceTransition();
                if (visible && guardCovered)
                    guardCovered->endAppearanceTransition();
                guardOutgoing->_presenting = nullptr;
                // The link is cleared only if it still points at this outgoing controller.
                if (self && self->_presented == guardOutgoing)
                    self->_presented = nullptr;
                // Deletion is deferred, so the controller outlives this callback.
                guardOutgoing->deleteLater();
                if (window)
                    window->updateStatusBarAppearance();
            }
            if (completion)
                completion();
        });
}

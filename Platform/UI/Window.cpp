#include "Platform/UI/Window.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <mutex>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/detail/KeyboardFocus.h"
#include "Platform/UI/detail/TouchDispatcher.h"
#include "Platform/UI/detail/ViewAccessible.h"
#include "Platform/UI/detail/WindowHost.h"

namespace {
QPointer<Window> gKeyWindow;
// Work waiting for the first frame runs after this long even when no frame comes (a window
// the platform does not draw while it is hidden or minimised).
constexpr int kFirstFrameWaitMs = 500;
}  // namespace

Window::Window() : View(Screen::bounds())
{
    // The font database (the font configuration and its caches) is read on a worker thread
    // while the app builds its first screen; the first text measured waits only for the rest.
    static std::once_flag fontsRead;
    std::call_once(fontsRead, [] { QThreadPool::globalInstance()->start([] { QFontDatabase::families(); }); });
    _isRoot = true;
    ViewAccessible::install();
    _host = new WindowHost(this);
    _host->setFixedSize(static_cast<int>(Screen::bounds().width()), static_cast<int>(Screen::bounds().height()));
    _host->setWindowTitle(QGuiApplication::applicationDisplayName());
    widget()->setParent(_host);
    widget()->setGeometry(0, 0, _host->width(), _host->height());
    widget()->show();
    setBackgroundColor(Color::blackColor());
    _statusBar = new StatusBar();
    addSubview(_statusBar);
}

Window::~Window()
{
    if (TouchDispatcher::instance().isTracking())
        TouchDispatcher::instance().cancel();
    // The views go first (with their widgets inside the host), then the host.
    const QList<View*> owned = findChildren<View*>(Qt::FindDirectChildrenOnly);
    for (View* child : owned)
        delete child;
    delete _rootViewController.data();
    widget()->setParent(nullptr);
    delete _host;
}

bool Window::goBack()
{
    if (TouchDispatcher::instance().isTracking())
        return false;  // mid-touch: the finger decides first
    const QList<View*> views = subviews();
    for (auto it = views.crbegin(); it != views.crend(); ++it)
        if (!(*it)->isHidden() && (*it)->cancelByRider())
            return true;
    ViewController* top = topViewController();
    NavigationController* nav = top ? top->navigationController() : nullptr;
    return nav && nav->navigationBar()->pressBackButton();
}

ViewController* Window::rootViewController() const
{
    return _rootViewController.data();
}

Window* Window::keyWindow()
{
    return gKeyWindow.data();
}

void Window::afterFirstFrame(std::function<void()> work)
{
    if (!work)
        return;
    if (_firstFrameDrawn) {
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
        return;
    }
    if (_afterFirstFrame.isEmpty())
        QTimer::singleShot(kFirstFrameWaitMs, this, &Window::firstFrameDrawn);
    _afterFirstFrame.append(std::move(work));
}

void Window::firstFrameDrawn()
{
    _firstFrameDrawn = true;
    // Queued: the frame being drawn now is finished (and copied to the screen) before the work.
    const QList<std::function<void()>> waiting = std::exchange(_afterFirstFrame, {});
    for (const auto& work : waiting)
        QMetaObject::invokeMethod(this, work, Qt::QueuedConnection);
}

void Window::makeKeyAndVisible()
{
    gKeyWindow = this;
    const bool wasVisible = _host->isVisible();
    _host->show();
    if (!wasVisible && _rootViewController) {
        _rootViewController->beginAppearanceTransition(true, false);
        _rootViewController->endAppearanceTransition();
    }
    updateStatusBarAppearance();
}

void Window::setRootViewController(ViewController* controller)
{
    if (controller == _rootViewController)
        return;
    const bool visible = _host->isVisible();
    if (_rootViewController) {
        ViewController* old = _rootViewController;
        if (visible)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (visible)
            old->endAppearanceTransition();
        old->deleteLater();
    }
    _rootViewController = controller;
    if (!controller)
        return;
    controller->setParent(this);
    View* root = controller->view();
    root->setFrame(bounds());
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (visible)
        controller->beginAppearanceTransition(true, false);
    insertSubviewAtIndex(root, 0);
    if (visible)
        controller->endAppearanceTransition();
    updateStatusBarAppearance();
}

void Window::addOverlay(View* view)
{
    if (!view)
        return;
    view->_windowOverlay = true;
    addSubview(view);
}

// The window's subviews stand as: the app's views, the status bar, the overlays. Adding a view
// moves that view alone: with many alerts up, each new one must not restack all the others.
void Window::didAddSubview(View* view)
{
    if (view && view->accessibilityViewIsModal())
        KeyboardFocus::modalShown(this);
    if (!view || (view->_windowOverlay && _subviews.constLast() == view))
        return;  // an overlay on top, where it belongs
    if (view == _statusBar || view->_windowOverlay) {
        restackSystemViews();  // put under others by hand: rare
        return;
    }
    // An app view put above the status bar goes just under it. Both are looked for from the top,
    // past the overlays only.
    const qsizetype at = _subviews.lastIndexOf(view);
    const qsizetype bar = _subviews.lastIndexOf(_statusBar, at);
    if (bar < 0)
        return;
    _subviews.move(at, bar);
    if (view->widget() && _statusBar->widget())
        view->widget()->stackUnder(_statusBar->widget());
}

void Window::restackSystemViews()
{
    QList<View*> order;
    QList<View*> system;
    bool bar = false;
    for (View* view : std::as_const(_subviews)) {
        if (view == _statusBar)
            bar = true;
        else
            (view->_windowOverlay ? system : order).append(view);
    }
    if (bar)
        system.prepend(_statusBar);
    order += system;
    if (order == _subviews)
        return;
    _subviews = order;
    for (View* view : std::as_const(system))
        if (view->widget())
            view->widget()->raise();
}

ViewController* Window::topViewController() const
{
    ViewController* top = _rootViewController;
    while (top) {
        if (top->presentedViewController()) {
            top = top->presentedViewController();
            continue;
        }
        if (auto* nav = qobject_cast<NavigationController*>(top); nav && nav->topViewController()) {
            top = nav->topViewController();
            continue;
        }
        if (auto* tabs = qobject_cast<TabBarController*>(top); tabs && tabs->selectedViewController()) {
            top = tabs->selectedViewController();
            continue;
        }
        break;
    }
    return top;
}

void Window::updateStatusBarAppearance()
{
    ViewController* top = topViewController();
    _statusBar->setStyle(top ? top->preferredStatusBarStyle() : StatusBar::Style::Default);
}

QImage Window::snapshot(double scale)
{
    layoutIfNeeded();
    QImage image(QSize(static_cast<int>(width() * scale), static_cast<int>(height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    // The host draws the window and what stands over it, the keyboard's focus ring.
    _host->render(&image);
    return image;
}

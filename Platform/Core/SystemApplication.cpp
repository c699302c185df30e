#include "Platform/Core/SystemApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>
#include <algorithm>

namespace {

QGuiApplication* guiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

bool isShownWindow(const QWindow* window)
{
    const Qt::WindowType type = window->type();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;  // tool tips, pop-ups and the like say nothing about the app's state
    return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized);
}

}  // namespace

SystemApplication::SystemApplication()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    app->installEventFilter(this);
    if (QGuiApplication* gui = guiApplication()) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, this, [this] { scheduleUpdate(); });
        QObject::connect(gui, &QGuiApplication::focusWindowChanged, this, [this] { scheduleUpdate(); });
    }
    QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] {
        if (ApplicationDelegate* d = delegate())
            d->applicationWillTerminate(this);
    });
}

LaunchOptions SystemApplication::launchOptionsFromArguments(const QStringList& arguments)
{
    static const QRegularExpression urlLike(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    LaunchOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (urlLike.match(arguments.at(i)).hasMatch()) {
            options.url = arguments.at(i);
            break;
        }
    }
    return options;
}

ApplicationState SystemApplication::stateFromWindows()
{
    QGuiApplication* gui = guiApplication();
    if (!gui)
        return ApplicationState::Active;  // no windows at all: nothing can put it away
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const bool anyShown = std::any_of(windows.cbegin(), windows.cend(), isShownWindow);
    if (!anyShown)
        return ApplicationState::Background;
    return QGuiApplication::applicationState() == Qt::ApplicationActive ? ApplicationState::Active
                                                                        : ApplicationState::Inactive;
}

void SystemApplication::bringWindowsForward()
{
    if (!guiApplication())
        return;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->type() != Qt::Window)
            continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->showNormal();
        if (window->isVisible()) {
            window->raise();
            window->requestActivate();
        }
    }
}

ApplicationState SystemApplication::launchedState() const
{
    // The launch has just shown the window; a window manager gives it focus a moment later,
    // so the app starts active as a phone app does and follows the window from then on.
    const ApplicationState now = stateFromWindows();
    return now == ApplicationState::Background ? now : ApplicationState::Active;
}

bool SystemApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange: scheduleUpdate(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SystemApplication::scheduleUpdate()
{
    // Window events come in bursts (hide, state change, focus); the state is read once they
    // have settled, and never from inside the window system's own event handling.
    if (_updateScheduled)
        return;
    _updateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _updateScheduled = false;
            moveToState(stateFromWindows());
        },
        Qt::QueuedConnection);
}

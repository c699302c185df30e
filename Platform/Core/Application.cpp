/*
 * Implements the process-wide Application: a shared instance created on first use, the launch
 * sequence, a state machine that reports each lifecycle step to the delegate, and badge,
 * idle-timer and background-task bookkeeping. State and delegate calls take no lock, while badge,
 * idle-timer and task fields are read and written only under _mutex. main sets up incoming URL
 * handoff, launches with the command-line options, then blocks in the event loop.
 */
#include "Platform/Core/Application.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <algorithm>

#include "Platform/Core/LauncherBadge.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/SystemApplication.h"
#include "Platform/Core/UrlHandoff.h"

const QString Application::kWillEnterForegroundNotification
    = QStringLiteral("ApplicationWillEnterForegroundNotification");

namespace {
ServiceSlot<Application>& slot()
{
    // The default instance the slot falls back to is a SystemApplication.
    static ServiceSlot<Application> s(
        []() -> std::unique_ptr<Application> { return std::make_unique<SystemApplication>(); });
    return s;
}
}  // namespace

Application& Application::sharedApplication()
{
    return slot().get();
}

void Application::setShared(Application* replacement)
{
    slot().replace(replacement);
}

bool Application::handLaunchURLToRunningApp()
{
    const LaunchOptions options = SystemApplication::launchOptionsFromArguments(QCoreApplication::arguments());
    // A process started without a URL never hands off, so it always launches itself.
    return !options.url.isEmpty() && UrlHandoff::handToRunningInstance(options.url);
}

int Application::main(ApplicationDelegate* delegate)
{
    Application& app = sharedApplication();
    // URLs that later processes hand over arrive as the phone delivers them to a running app:
    // the app comes to the front and its delegate is asked to open them.
    UrlHandoff handoff;
    handoff.listen([&app](const QString& url) {
        SystemApplication::bringWindowsForward();
        app.openIncomingURL(url);
    });
    app.launch(delegate, SystemApplication::launchOptionsFromArguments(QCoreApplication::arguments()));
    return QCoreApplication::exec();
}

Application::~Application() = default;

bool Application::launch(ApplicationDelegate* delegate, const LaunchOptions& options)
{
    _delegate = delegate;
    _launched = true;
    // The delegate always hears about the launch in Inactive; moveToState then walks to
    // launchedState, which for a plain Application is Active and sends didBecomeActive.
    _state = ApplicationState::Inactive;
    bool answer = true;
    if (ApplicationDelegate* d = _delegate.get())
        answer = d->applicationDidFinishLaunchingWithOptions(this, options);
    moveToState(launchedState());
    if (answer && !options.url.isEmpty())
        openIncomingURL(options.url);
    return answer;
}

int Application::applicationIconBadgeNumber() const
{
    QMutexLocker lock(&_mutex);
    return _badge;
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // Negative numbers become 0, and an unchanged number returns before reaching the launcher; the
    // launcher is updated outside the lock.
    number = std::max(number, 0);
    {
        QMutexLocker lock(&_mutex);
        if (_badge == number)
            return;
        _badge = number;
    }
    // The desktop's launcher shows the number on the app's icon, hidden at 0 as a phone does.
    LauncherBadge::shared().update(number, number > 0);
}

bool Application::isIdleTimerDisabled() const
{
    QMutexLocker lock(&_mutex);
    return _idleTimerDisabled;
}

void Application::setIdleTimerDisabled(bool disabled)
{
    QMutexLocker lock(&_mutex);
    _idleTimerDisabled = disabled;
}

BackgroundTaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler)
{
    QMutexLocker lock(&_mutex);
    // Identifiers start at 1 and only grow, so a begun task is not given kBackgroundTaskInvalid.
    const BackgroundTaskIdentifier id = _nextTask++;
    _tasks.insert(id, std::move(handler));
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier)
{
    QMutexLocker lock(&_mutex);
    _tasks.remove(identifier);
}

QList<BackgroundTaskIdentifier> Application::backgroundTasks() const
{
    QMutexLocker lock(&_mutex);
    QList<BackgroundTaskIdentifier> ids = _tasks.keys();
    // Sorted because hash order is arbitrary, which makes begin order the list order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool Application::openIncomingURL(const QString& url, const QString& sourceApplication)
{
    ApplicationDelegate* d = _delegate.get();
    // Without a delegate the URL is refused.
    return d && d->applicationOpenURLSourceApplicationAnnotation(this, url, sourceApplication, QVariant());
}

void Application::receiveLocalNotification(const LocalNotification& notification)
{
    if (ApplicationDelegate* d = _delegate.get())
        d->applicationDidReceiveLocalNotification(this, notification);
}

void Application::moveToState(ApplicationState state)
{
    if (!_launched)
        return;  // before the launch there is no delegate to tell and no state to leave
    // Each step re-reads the delegate: a callback may be the last thing its object does.
    auto tell = [this](void (ApplicationDelegate::*callback)(Application*)) {
        if (ApplicationDelegate* d = _delegate.get())
            (d->*callback)(this);
    };
    // Going from Active to Background sends resign and then didEnterBackground; going from
    // Background to Active sends willEnterForeground, posts the notification, then sends
    // didBecomeActive. The state changes after each will callback and before each did callback.
    while (_state != state) {
        switch (_state) {
        case ApplicationState::Active:  // going down, always through Inactive
            tell(&ApplicationDelegate::applicationWillResignActive);
            _state = ApplicationState::Inactive;
            break;
        case ApplicationState::Inactive:
            if (state == ApplicationState::Active) {
                _state = ApplicationState::Active;
                tell(&ApplicationDelegate::applicationDidBecomeActive);
            } else {
                _state = ApplicationState::Background;
                tell(&ApplicationDelegate::applicationDidEnterBackground);
            }
            break;
        case ApplicationState::Background:
            tell(&ApplicationDelegate::applicationWillEnterForeground);
            _state = ApplicationState::Inactive;
            NotificationCenter::defaultCenter().postNotificationName(kWillEnterForegroundNotification);
            break;
        }
    }
}

void Application::expireBackgroundTasks()
{
    QList<std::function<void()>> handlers;
    {
        QMutexLocker lock(&_mutex);
        // Handlers run in the order their tasks began.
        QList<BackgroundTaskIdentifier> ids = _tasks.keys();
        std::sort(ids.begin(), ids.end());
        for (BackgroundTaskIdentifier id : std::as_const(ids))
            handlers.append(_tasks.value(id));
    }
    // Handlers end their own tasks, which takes the lock again.
    for (const auto& handler : handlers) {
        if (handler)
            handler();
    }
}

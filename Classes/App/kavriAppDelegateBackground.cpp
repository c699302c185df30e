#include <QPointer>
#include <atomic>
#include <cmath>

#include "Classes/App/LocationRules.h"
#include "Classes/App/UrlSchemeRules.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/WorkerThread.h"

// The background keep-alive, the icon badge and the URL scheme.

namespace {
std::atomic<double> keepAliveIntervalForTesting{0.0};

int keepAliveIntervalMs()
{
    const double testing = keepAliveIntervalForTesting.load();
    const double seconds = testing > 0 ? testing : kavriAppDelegate::kKeepAliveInterval;
    return int(std::lround(seconds * 1000));
}
}  // namespace

void kavriAppDelegate::setKeepAliveIntervalForTesting(double seconds)
{
    keepAliveIntervalForTesting.store(seconds);
}

void kavriAppDelegate::applicationDidEnterBackground(Application* application)
{
    if (LocationRules::isReminderArmed(_offid))
        _needBackgroundExec = true;
    if (!_needBackgroundExec || isKeepAliveRunning())
        return;

    stopKeepAlive();  // a worker of an earlier visit that has not quite ended yet
    QPointer<kavriAppDelegate> guard(this);
    const BackgroundTaskIdentifier task = application->beginBackgroundTaskWithExpirationHandler([guard] {
        // The system takes the time back: the work stops as a suspended process's would.
        if (guard)
            guard->stopKeepAlive();
    });
    _bgTask = task;

    _keepAlive = std::make_unique<WorkerThread>(QStringLiteral("keep-alive"));
    _keepAlive->setFinishedHandler([this, task] {
        // Runs on the worker once its loop has ended; the delegate outlives its worker.
        Dispatch::toMainThread(this, [this, task] { endBackgroundTask(task); });
    });
    _keepAlive->start();
    // Made and fired on the worker, once at once and then every interval; each tick runs on
    // the main thread, where the screens live, and is dropped once the delegate is gone.
    // A tick still queued when the keep-alive stops belongs to a visit that is over: dropped.
    const quint64 visit = ++_keepAliveVisit;
    _testTimer = _keepAlive->scheduleRepeatingTimer(
        keepAliveIntervalMs(),
        [this, visit] {
            Dispatch::toMainThread(this, [this, visit] {
                if (visit == _keepAliveVisit && isKeepAliveRunning())
                    localNotification();
            });
        },
        /*fireNow=*/true);
}

void kavriAppDelegate::applicationWillEnterForeground(Application* application)
{
    stopKeepAlive();
    application->setApplicationIconBadgeNumber(0);
}

void kavriAppDelegate::localNotification()
{
    if (Timer* timer = _busArrayNotifyTimer.data())
        timer->fire();
}

bool kavriAppDelegate::isKeepAliveRunning() const
{
    return _keepAlive && _keepAlive->isTimerValid(_testTimer);
}

void kavriAppDelegate::stopKeepAlive()
{
    if (!_keepAlive)
        return;
    // Stopped on its own thread; the loop then ends and its finished handler ends the task.
    _keepAlive->invalidateTimer(_testTimer);
    _keepAlive->quit();
    _keepAlive->wait();
    _keepAlive.reset();
    _testTimer = 0;
    endBackgroundTask(_bgTask);
}

void kavriAppDelegate::endBackgroundTask(BackgroundTaskIdentifier task)
{
    if (task == kBackgroundTaskInvalid)
        return;
    Application::sharedApplication().endBackgroundTask(task);
    if (_bgTask == task)
        _bgTask = kBackgroundTaskInvalid;
}

bool kavriAppDelegate::applicationOpenURLSourceApplicationAnnotation(Application* application, const QString& url,
                                                                     const QString& sourceApplication,
                                                                     const QVariant& annotation)
{
    Q_UNUSED(application);
    Q_UNUSED(sourceApplication);
    Q_UNUSED(annotation);
    const UrlSchemeRules::Answer answer = UrlSchemeRules::readOpenURL(url);
    if (!answer.handled)
        return _shareType == 1 && sinaweibo()->handleOpenURL(url);
    if (answer.caller) {
        _caller = *answer.caller;
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("caller"));
    }
    return true;
}

bool kavriAppDelegate::applicationHandleOpenURL(Application* application, const QString& url)
{
    Q_UNUSED(application);
    return _shareType == 1 && sinaweibo()->handleOpenURL(url);
}

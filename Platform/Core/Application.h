#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>

#include "Platform/Core/ApplicationDelegate.h"
#include "Platform/Core/DelegatePointer.h"

enum class ApplicationState { Active, Inactive, Background };

using BackgroundTaskIdentifier = quint64;
constexpr BackgroundTaskIdentifier kBackgroundTaskInvalid = 0;

// The running app as the phone sees it: its state, icon badge, idle timer and background
// tasks, and the delegate that hears about changes. The real one (SystemApplication) follows
// the window; tests drive a FakeApplication. State changes and delegate calls happen on the
// main thread; the badge, the idle timer and background tasks may be used from any thread.
class Application {
public:
    // Posted on the default notification center after the delegate has heard that the app is
    // coming back from the background.
    static const QString kWillEnterForegroundNotification;

    static Application& sharedApplication();          // first use on the main thread
    static void setShared(Application* replacement);  // nullptr: the real one again

    // The process entry's work: launches with the delegate, then runs the event loop until
    // the app quits. Answers the loop's result.
    // While it runs, a later process of the same installation hands its launch URL to it
    // (handLaunchURLToRunningApp) instead of starting a second app.
    static int main(ApplicationDelegate* delegate);
    // In a process started with a URL argument: hands the URL to the app already running and
    // answers true, so this process ends; false when no app runs (this one launches).
    static bool handLaunchURLToRunningApp();

    virtual ~Application();

    // Registers the delegate and runs the launch: didFinishLaunchingWithOptions while the
    // state is Inactive, then the move to the state the app is really in, then the launch URL
    // (when there is one and the launch answered true). Answers the delegate's answer.
    bool launch(ApplicationDelegate* delegate, const LaunchOptions& options = LaunchOptions());

    ApplicationDelegate* delegate() const { return _delegate.get(); }
    ApplicationState applicationState() const { return _state; }

    int applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int number);

    // Disabled: the screen stays on while the app runs.
    bool isIdleTimerDisabled() const;
    void setIdleTimerDisabled(bool disabled);

    // Asks for time to finish work in the background. The expiration handler runs on the main
    // thread if the system takes the time back. Every begun task must be ended.
    BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    QList<BackgroundTaskIdentifier> backgroundTasks() const;  // begun and not ended

    // A URL that another program opened the app with; the delegate's answer.
    bool openIncomingURL(const QString& url, const QString& sourceApplication = QString());
    // A local notification delivered while the app runs.
    void receiveLocalNotification(const LocalNotification& notification);

protected:
    Application() = default;

    // The state the app is in once launched; the real one asks the window system.
    virtual ApplicationState launchedState() const { return ApplicationState::Active; }

    // Moves to `state`, telling the delegate each step: resign and enter background going
    // down, enter foreground and become active going up.
    void moveToState(ApplicationState state);

    // The system takes the background time back: every open task's handler runs.
    void expireBackgroundTasks();

private:
    DelegatePointer<ApplicationDelegate> _delegate;
    ApplicationState _state = ApplicationState::Inactive;
    bool _launched = false;

    mutable QMutex _mutex;
    int _badge = 0;
    bool _idleTimerDisabled = false;
    BackgroundTaskIdentifier _nextTask = 1;
    QHash<BackgroundTaskIdentifier, std::function<void()>> _tasks;
};

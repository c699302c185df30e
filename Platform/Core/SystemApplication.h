#pragma once

#include <QObject>
#include <QStringList>

#include "Platform/Core/Application.h"

// The application as this desktop runs it. The phone's states follow the window: while every
// window is hidden or minimised the app is in the background; otherwise it is active while the
// window system gives it focus and inactive while it does not. Quitting tells the delegate that
// the app will terminate.
class SystemApplication : public QObject, public Application {
public:
    SystemApplication();

    // The first command-line argument that looks like "scheme://..." becomes the launch URL,
    // so that `app "kavri://wakeupid=x"` opens the app as another app would.
    static LaunchOptions launchOptionsFromArguments(const QStringList& arguments);

    // The state the window system puts the app in now.
    static ApplicationState stateFromWindows();

    // Shows minimised windows again and asks for focus, as a phone brings an app forward
    // when another app opens it.
    static void bringWindowsForward();

protected:
    ApplicationState launchedState() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleUpdate();

    bool _updateScheduled = false;
};

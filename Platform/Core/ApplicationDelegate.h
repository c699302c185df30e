#pragma once

#include <QString>
#include <QVariant>

#include "Platform/Core/LocalNotification.h"

class Application;

// How the app was started. The launch itself ignores it; an incoming URL is handed on by its
// own callback once the launch is done.
struct LaunchOptions {
    QString url;
};

// The application's delegate: the app's one process-wide object registers with Application
// and receives these calls, all on the main thread. Every method has a default, so a delegate
// implements only what it needs.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunchingWithOptions(Application*, const LaunchOptions&) { return true; }
    virtual void applicationWillResignActive(Application*) {}
    virtual void applicationDidBecomeActive(Application*) {}
    virtual void applicationDidEnterBackground(Application*) {}
    virtual void applicationWillEnterForeground(Application*) {}
    virtual void applicationWillTerminate(Application*) {}
    virtual void applicationDidReceiveLocalNotification(Application*, const LocalNotification&) {}

    // An incoming URL goes to the second form, whose default hands it to the first. URLs come
    // as the text they were given in: QUrl refuses "kavri://wakeupid=AB&x=1" and rewrites
    // others, and the app reads the text itself.
    virtual bool applicationHandleOpenURL(Application*, const QString&) { return false; }
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application* application, const QString& url,
                                                               const QString& sourceApplication,
                                                               const QVariant& annotation)
    {
        Q_UNUSED(sourceApplication);
        Q_UNUSED(annotation);
        return applicationHandleOpenURL(application, url);
    }
};

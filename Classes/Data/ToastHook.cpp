#include "Classes/Data/ToastHook.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& hookMutex()
{
    static QMutex mutex;
    return mutex;
}

ToastHook::Shower& installedShower()
{
    static ToastHook::Shower shower;
    return shower;
}

ToastHook::Shower currentShower()
{
    QMutexLocker lock(&hookMutex());
    return installedShower();
}

}  // namespace

namespace ToastHook {

void install(Shower shower)
{
    QMutexLocker lock(&hookMutex());
    installedShower() = std::move(shower);
}

void postToMainThread(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The function is looked up when the event runs, so one uninstalled meanwhile is not called.
    QMetaObject::invokeMethod(
        app,
        [text] {
            if (const Shower shower = currentShower())
                shower(text);
        },
        Qt::QueuedConnection);
}

}  // namespace ToastHook

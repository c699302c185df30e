#include "FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

FirstFrameProbe::FirstFrameProbe() : _on(qEnvironmentVariableIsSet("KAVRI_QUIT_AFTER_FIRST_FRAME"))
{
    if (_on)
        QCoreApplication::instance()->installEventFilter(this);
}

FirstFrameProbe::~FirstFrameProbe()
{
    if (_on && !_seen)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    // A window's paint event comes first in its repaint; the rest of that frame (its children,
    // the copy to the screen) is done when the queued report runs.
    if (!_seen && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        _seen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &FirstFrameProbe::report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FirstFrameProbe::report()
{
    std::fputs("first frame\n", stdout);
    std::fflush(stdout);
    QCoreApplication::quit();
}

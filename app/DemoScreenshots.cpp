/*
 * Saves the key window as numbered PNG files on a timer, and once more on destruction, only when a
 * folder is set.
 */
#include "DemoScreenshots.h"

#include <QDir>
#include <QImage>

#include "Platform/UI/Window.h"

DemoScreenshots::DemoScreenshots() : _folder(qEnvironmentVariable("KAVRI_SCREENSHOTS"))
{
    if (_folder.isEmpty())
        return;
    QDir().mkpath(_folder);
    bool ok = false;
    const double seconds = qEnvironmentVariable("KAVRI_SCREENSHOT_SECONDS").toDouble(&ok);
    // Unset, unparsable or non-positive values fall back to 3 s; "1.5" gives 1500 ms.
    _timer.setInterval(int((ok && seconds > 0 ? seconds : 3.0) * 1000));
    connect(&_timer, &QTimer::timeout, this, &DemoScreenshots::take);
    _timer.start();
}

DemoScreenshots::~DemoScreenshots()
{
    if (isOn())
        take();
}

void DemoScreenshots::take()
{
    Window* window = Window::keyWindow();
    if (!window)
        return;
    // Four-digit zero padding: the fifth picture is 0005.png, so the files sort in order.
    const QString name = QStringLiteral("%1.png").arg(++_count, 4, 10, QLatin1Char('0'));
    window->snapshot().save(QDir(_folder).filePath(name), "PNG");
}

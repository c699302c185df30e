/*
 * Helpers shared by the tests: a temporary application home that swaps KAVRI_HOME and reloads the
 * shared user defaults around a test, fixture loading, an event-pumping wait, and a tolerant image
 * comparison.
 */
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <cstdlib>

#include "Platform/Core/AppPaths.h"
#include "Platform/Core/UserDefaults.h"

namespace TestSupport {

ScopedAppHome::ScopedAppHome()
{
    // Both the previous value and whether it was set at all are kept, so the destructor can tell
    // an unset variable from an empty one.
    _hadPrevious = qEnvironmentVariableIsSet("KAVRI_HOME");
    _previous = qgetenv("KAVRI_HOME");
    qputenv("KAVRI_HOME", _dir.path().toUtf8());
    UserDefaults::standard().reload();
}

ScopedAppHome::~ScopedAppHome()
{
    UserDefaults::standard().reload();
    if (_hadPrevious)
        qputenv("KAVRI_HOME", _previous);
    else
        qunsetenv("KAVRI_HOME");
    // Reloaded once more after the variable is restored, so the shared defaults read from the
    // previous home again.
    UserDefaults::standard().reload();
}

QString ScopedAppHome::documentsPath() const
{
    return AppPaths::documentsPath();
}

QByteArray fixture(const QString& name)
{
    // APP_FIXTURES overrides the fixture folder; a missing or unreadable file gives an empty
    // array.
    QString root = qEnvironmentVariable("APP_FIXTURES");
    if (root.isEmpty())
        root = QStringLiteral(APP_SOURCE_DIR "/tests/fixtures");
    QFile file(root + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // The condition is asked once more at the deadline, so a change made by the last round of
        // events still counts.
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

int pixelsApart(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return -1;
    const QImage one = a.convertToFormat(QImage::Format_ARGB32);
    const QImage other = b.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb p = one.pixel(x, y);
            const QRgb q = other.pixel(x, y);
            // Each comparison is a bool, adding 0 or 1. With tolerance 64, red 10 against 80 (70
            // apart) counts the pixel once, however many channels differ.
            apart += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance;
        }
    return apart;
}

}  // namespace TestSupport

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class QImage;

namespace TestSupport {

// A fresh installation for one test: KAVRI_HOME points at a temporary folder (documents,
// user defaults), and the shared user defaults are re-read from it. Restores the previous
// home when destroyed.
class ScopedAppHome {
public:
    ScopedAppHome();
    ~ScopedAppHome();
    ScopedAppHome(const ScopedAppHome&) = delete;
    ScopedAppHome& operator=(const ScopedAppHome&) = delete;

    QString path() const { return _dir.path(); }
    QString documentsPath() const;

private:
    QTemporaryDir _dir;
    QByteArray _previous;
    bool _hadPrevious = false;
};

// The bytes of tests/fixtures/<name>.
QByteArray fixture(const QString& name);

// Pumps the event loop until `condition` holds or `timeoutMs` passes. Answers the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// How many pixels two drawings of one size have apart: those where a channel (alpha too) differs
// by more than `tolerance`, so that antialiasing alone does not count. -1 for drawings of
// different sizes.
int pixelsApart(const QImage& a, const QImage& b, int tolerance = 64);

}  // namespace TestSupport

#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>

#include "Platform/Core/AppModule.h"

#if defined(__SANITIZE_ADDRESS__)
// The sound tests reach the system's PulseAudio client library, which keeps the context of a
// connection that failed (no sound server here) to the end of the process. That memory is the
// library's, not ours; every other leak still fails the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n";
}
#endif

// Every test binary runs with a QApplication on the offscreen platform, so tests (and test
// discovery) need no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web view's engine refuses its sandbox to root, and CI runs as root. Every change to
    // the environment is made here, before any thread starts.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    AppModule::prepareEnvironment();
    // The web view's engine, loaded when a test makes a web view, needs this set before start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kavri"));
    QApplication::setApplicationName(QStringLiteral("RongzhouBusTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The process entry of 嵘洲公交: the application's main loop with kavriAppDelegate as its
// delegate.
#include <QApplication>
#include <QFontDatabase>
#include <QSocketNotifier>
#include <QThreadPool>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/BaseDatabaseUtils.h"
#include "Classes/Services/AppScreens.h"
#include "DemoScreenshots.h"
#include "FirstFrameProbe.h"
#include "Platform/Core/AppModule.h"
#include "Platform/Core/Application.h"
#include "Platform/UI/WindowFit.h"

namespace {

int stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

// SIGINT and SIGTERM (a closed terminal, scripts/run's time limit) end the loop as closing
// the window does, so the app's state is written and its threads end.
void quitOnStopSignals(QObject* context)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] { QCoreApplication::quit(); });
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The web view's engine, loaded only when a web page is shown, needs these set before start.
    AppModule::prepareEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // At the desktop's scale, or smaller where the phone's window would not fit the screen.
    const std::unique_ptr<QApplication> qtApplication = WindowFit::makeApplication(argc, argv);
    FirstFrameProbe firstFrame;
    QApplication::setOrganizationName(QStringLiteral("kavri"));
    QApplication::setApplicationName(QStringLiteral("RongzhouBus"));
    QApplication::setApplicationDisplayName(QStringLiteral("嵘洲公交"));
    quitOnStopSignals(qtApplication.get());
    // Started with a URL while the app already runs: the running app takes it, this one ends.
    if (Application::handLaunchURLToRunningApp())
        return 0;

    // The font database (the font configuration and its caches) is read on a worker thread
    // while the app builds its first screen.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    // KAVRI_REPORT_DATABASE_STALL: the longest database operation on the main thread is written
    // to standard output when the app ends, for the cold-start benchmark.
    const bool reportDatabaseStall = qEnvironmentVariableIsSet("KAVRI_REPORT_DATABASE_STALL");
    if (reportDatabaseStall)
        BaseDatabaseUtils::startRecordingMainThreadCalls();

    AppScreens::install();
    int result = 0;
    {
        kavriAppDelegate delegate;
        DemoScreenshots screenshots;
        result = Application::main(&delegate);
    }
    if (reportDatabaseStall) {
        const BaseDatabaseUtils::MainThreadCall longest = BaseDatabaseUtils::longestMainThreadCall();
        std::printf("longest main-thread database call: %.2f ms (%s)\n", longest.ms, qPrintable(longest.table));
        std::fflush(stdout);
    }
    return result;
}

// Starts the application as the app does, shows the phone's window and writes what the screen
// shows of it, in the screen's own pixels:
//   window WxH available WxH scale-factor-env VALUE
// The window-fit test runs it under a screen of the size it chooses.
#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "Platform/UI/Window.h"
#include "Platform/UI/WindowFit.h"

int main(int argc, char* argv[])
{
    const std::unique_ptr<QApplication> application = WindowFit::makeApplication(argc, argv);
    Window window;
    window.makeKeyAndVisible();
    QApplication::processEvents();
    const QWidget* host = window.widget()->window();
    const QScreen* screen = host->screen();
    const double hostRatio = host->devicePixelRatioF();
    const QSizeF available = QSizeF(screen->availableGeometry().size()) * screen->devicePixelRatio();
    std::printf("window %ldx%ld available %ldx%ld scale-factor-env %s\n", std::lround(host->width() * hostRatio),
                std::lround(host->height() * hostRatio), std::lround(available.width()),
                std::lround(available.height()),
                qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").constData() : "-");
    return 0;
}

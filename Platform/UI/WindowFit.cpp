#include "Platform/UI/WindowFit.h"

#include <QApplication>
#include <QScreen>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/UI/Screen.h"

namespace {

const char kScaleFactor[] = "QT_SCALE_FACTOR";

// The factor Qt uses for QT_SCALE_FACTOR as it is set: 1 when unset or not a positive number.
double scaleFactorSet()
{
    bool ok = false;
    const double factor = qEnvironmentVariable(kScaleFactor).toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

}  // namespace

double WindowFit::fittedScaleFactor(const QSizeF& window, const QSizeF& available, double factor)
{
    if (window.isEmpty() || available.isEmpty())
        return factor;
    const double ratio = std::min(available.width() / window.width(), available.height() / window.height());
    if (ratio >= 1.0)
        return factor;
    // Rounded down, so that the window's pixels, rounded to whole ones, still fit.
    return std::floor(factor * ratio * 10000.0) / 10000.0;
}

std::unique_ptr<QApplication> WindowFit::makeApplication(int& argc, char** argv)
{
    // Qt takes the options it reads (-platform, ...) out of the arguments; the application made
    // anew must see them too. Both outlive the application, which keeps a reference to them.
    static std::vector<std::string> arguments(argv, argv + argc);
    static std::vector<char*> again;
    static int againCount = 0;

    auto application = std::make_unique<QApplication>(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double factor = scaleFactorSet();
    const double fitted
        = screen ? fittedScaleFactor(Screen::bounds().size(), screen->availableGeometry().size(), factor) : factor;
    if (fitted >= factor)
        return application;

    application.reset();
    const bool wasSet = qEnvironmentVariableIsSet(kScaleFactor);
    const QByteArray asked = qgetenv(kScaleFactor);
    qputenv(kScaleFactor, QByteArray::number(fitted, 'g', 8));
    for (std::string& a : arguments)
        again.push_back(a.data());
    againCount = int(again.size());
    again.push_back(nullptr);
    application = std::make_unique<QApplication>(againCount, again.data());
    // The smaller scale is the window's own: programs the app starts keep the desktop's.
    if (!wasSet)
        qunsetenv(kScaleFactor);
    else
        qputenv(kScaleFactor, asked);
    return application;
}

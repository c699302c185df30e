#include "Platform/Core/SystemUrlOpener.h"

#include <QDesktopServices>

SystemUrlOpener::SystemUrlOpener() : _launcher([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

SystemUrlOpener::SystemUrlOpener(Launcher launcher) : _launcher(std::move(launcher)) {}

bool SystemUrlOpener::handOn(const QUrl& url)
{
    return _launcher && _launcher(url);
}

/*
 * Builds the servers' base URLs from the bound ports and keeps shared mutable state (latest
 * version, screen sizes) behind one mutex.
 */
#include "tools/citysim/SimContext.h"

namespace citysim {

QString SimContext::configBaseUrl() const
{
    return QStringLiteral("http://%1:%2/tolvo/").arg(host).arg(configPort.load());
}

QString SimContext::cityBaseUrl() const
{
    return QStringLiteral("http://%1:%2%3").arg(host).arg(cityPort.load()).arg(QLatin1String(kCityApiPath));
}

QString SimContext::latestVersion() const
{
    std::lock_guard lock(_mutex);
    return _latestVersion;
}

void SimContext::setLatestVersion(const QString& version)
{
    std::lock_guard lock(_mutex);
    _latestVersion = version;
}

void SimContext::rememberScreenSize(int user, QSize pixels)
{
    std::lock_guard lock(_mutex);
    _screenSizes.insert(user, pixels);
    _lastScreenSize = pixels;
}

QSize SimContext::screenSizeOf(int user) const
{
    std::lock_guard lock(_mutex);
    // A user not yet seen gets _lastScreenSize: the most recently remembered size, or its initial
    // value when none has been remembered.
    return _screenSizes.value(user, _lastScreenSize);
}

}  // namespace citysim

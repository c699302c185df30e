// The network module: everything of the app that needs Qt Network, behind pure seams. The app
// loads it on first use, so a launch does not load Qt Network (and the libraries it brings)
// before its first frame.
#include <QNetworkInformation>

#include "Platform/Core/detail/NetworkInformation.h"
#include "Platform/Net/detail/HttpClientModule.h"
#include "Platform/Net/qt/QtHttpClient.h"

extern "C" Q_DECL_EXPORT HttpClient* appCreateHttpClient(qint64 defaultTimeoutMs, QObject** object)
{
    auto* client
        = defaultTimeoutMs > 0 ? new QtHttpClient(std::chrono::milliseconds(defaultTimeoutMs)) : new QtHttpClient();
    *object = client;
    return client;
}

namespace {

NetworkInformation::Link linkOf(QNetworkInformation::Reachability reachability)
{
    using R = QNetworkInformation::Reachability;
    using L = NetworkInformation::Link;
    switch (reachability) {
    case R::Disconnected: return L::Disconnected;
    case R::Local: return L::Local;
    case R::Site: return L::Site;
    case R::Online: return L::Online;
    case R::Unknown: break;
    }
    return L::Unknown;
}

NetworkInformation::Medium mediumOf(QNetworkInformation::TransportMedium medium)
{
    using T = QNetworkInformation::TransportMedium;
    using M = NetworkInformation::Medium;
    switch (medium) {
    case T::Ethernet: return M::Ethernet;
    case T::Cellular: return M::Cellular;
    case T::WiFi: return M::WiFi;
    case T::Bluetooth: return M::Bluetooth;
    case T::Unknown: break;
    }
    return M::Unknown;
}

}  // namespace

// QNetworkInformation's default backend (NetworkManager on a Linux desktop).
extern "C" Q_DECL_EXPORT bool appNetworkInformation(NetworkInformation::State* state)
{
    static const bool started = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!started || !info)
        return false;
    state->link = linkOf(info->reachability());
    state->medium = mediumOf(info->transportMedium());
    state->metered = info->isMetered();
    return true;
}

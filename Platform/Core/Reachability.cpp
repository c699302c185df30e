#include "Platform/Core/Reachability.h"

#include "Platform/Core/ServiceSlot.h"

namespace {

// QNetworkInformation's default backend (NetworkManager on a Linux desktop).
class SystemReachability : public Reachability {
public:
    SystemReachability()
    {
        if (!QNetworkInformation::instance())
            QNetworkInformation::loadDefaultBackend();
    }

    NetworkStatus currentReachabilityStatus() const override
    {
        const QNetworkInformation* info = QNetworkInformation::instance();
        if (!info)
            return NotReachable;
        return statusFor(info->reachability(), info->transportMedium(), info->isMetered());
    }
};

ServiceSlot<Reachability>& slot()
{
    static ServiceSlot<Reachability> s(
        []() -> std::unique_ptr<Reachability> { return std::make_unique<SystemReachability>(); });
    return s;
}

}  // namespace

Reachability& Reachability::shared()
{
    return slot().get();
}

void Reachability::setShared(Reachability* replacement)
{
    slot().replace(replacement);
}

Reachability::NetworkStatus Reachability::statusFor(QNetworkInformation::Reachability reachability,
                                                    QNetworkInformation::TransportMedium medium, bool metered)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    if (reachability != R::Online)
        return NotReachable;
    switch (medium) {
    case M::WiFi:
    case M::Ethernet: return ReachableViaWiFi;
    case M::Cellular:
    case M::Bluetooth: return ReachableViaWWAN;
    case M::Unknown: break;
    }
    return metered ? ReachableViaWWAN : ReachableViaWiFi;
}

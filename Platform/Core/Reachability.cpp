/*
 * Supplies the process-wide reachability: a ServiceSlot makes a SystemReachability on the first
 * call of shared() unless setShared has put a replacement in place. currentReachabilityStatus
 * reads the network module's state and maps it through statusFor. The module entry is looked up
 * once, when the SystemReachability is built.
 */
#include "Platform/Core/Reachability.h"

#include "Platform/Core/AppModule.h"
#include "Platform/Core/ServiceSlot.h"

namespace {

// The system's network information, through the network module (loaded when first asked).
// Without the module nothing is known, which is NotReachable.
class SystemReachability : public Reachability {
public:
    SystemReachability()
        : _entry(reinterpret_cast<NetworkInformationEntry>(AppModule::entry(
            QStringLiteral(APP_NET_MODULE_NAME), QStringLiteral(APP_NET_MODULE), APP_NETWORK_INFORMATION_ENTRY)))
    {
    }

    NetworkStatus currentReachabilityStatus() const override
    {
        NetworkInformation::State state;
        // A null entry (no module) or a failed read both give NotReachable, and state is read only
        // after the entry reports success.
        if (!_entry || !_entry(&state))
            return NotReachable;
        return statusFor(state.link, state.medium, state.metered);
    }

private:
    NetworkInformationEntry _entry;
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

// Example: an online link over Ethernet gives ReachableViaWiFi, while an online link of Unknown
// medium gives ReachableViaWWAN if metered and ReachableViaWiFi if not.
Reachability::NetworkStatus Reachability::statusFor(NetworkInformation::Link link, NetworkInformation::Medium medium,
                                                    bool metered)
{
    using M = NetworkInformation::Medium;
    if (link != NetworkInformation::Link::Online)
        return NotReachable;
    switch (medium) {
    case M::WiFi:
    case M::Ethernet: return ReachableViaWiFi;
    case M::Cellular:
    case M::Bluetooth: return ReachableViaWWAN;
    // Unknown leaves the switch so that the metered flag decides.
    case M::Unknown: break;
    }
    return metered ? ReachableViaWWAN : ReachableViaWiFi;
}

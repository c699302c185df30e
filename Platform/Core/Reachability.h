#pragma once

#include "Platform/Core/detail/NetworkInformation.h"

// Whether and how the internet can be reached. Only Wi-Fi (2) lets the app offer big
// downloads such as the offline city map.
class Reachability {
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

    static Reachability& shared();                     // first use on the main thread
    static void setShared(Reachability* replacement);  // nullptr: the system's monitor again

    // The status for what the system's network information reports. A fixed line counts as
    // Wi-Fi; a link whose kind is unknown counts as Wi-Fi unless it is metered. An unknown
    // reachability (no backend) is NotReachable, so nothing big is started on a guess.
    static NetworkStatus statusFor(NetworkInformation::Link link, NetworkInformation::Medium medium, bool metered);

    virtual ~Reachability() = default;
    virtual NetworkStatus currentReachabilityStatus() const = 0;
};

#pragma once

// The seam between Reachability and Qt's network information, which lives in the network
// module (loaded on first use, after a launch's first frame). What crosses it is in the app's
// own terms, so neither side needs the other's headers.
namespace NetworkInformation {

// How far the system says the network reaches, and over what.
enum class Link { Unknown, Disconnected, Local, Site, Online };
enum class Medium { Unknown, Ethernet, Cellular, WiFi, Bluetooth };

struct State {
    Link link = Link::Unknown;
    Medium medium = Medium::Unknown;
    bool metered = false;
};

}  // namespace NetworkInformation

// The network module's entry for the system's network information, looked up by this name.
// Main thread only; the first call starts the system's backend. Answers false, leaving `state`
// alone, when the system has none.
#define APP_NETWORK_INFORMATION_ENTRY "appNetworkInformation"
using NetworkInformationEntry = bool (*)(NetworkInformation::State* state);

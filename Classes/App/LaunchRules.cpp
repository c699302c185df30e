#include "Classes/App/LaunchRules.h"

#include <algorithm>

namespace LaunchRules {

int splashType(bool isNotFirstTime, bool hasCurrentCity)
{
    if (!isNotFirstTime)
        return kSplashFirstLaunch;
    return hasCurrentCity ? kSplashNormal : kSplashNoCity;
}

Migration migrationFor(int busDBVersion)
{
    switch (busDBVersion) {
    case 0: return Migration::BlankChecksumsAndMoveFavourites;
    case 1: return Migration::RebuildTables;
    default: return Migration::None;
    }
}

int handshakeRetryPauseMs(int attempt)
{
    constexpr int kFirst = 2000;
    constexpr int kMost = 60000;
    const int doublings = std::clamp(attempt, 0, 5);
    return std::min(kFirst << doublings, kMost);
}

}  // namespace LaunchRules

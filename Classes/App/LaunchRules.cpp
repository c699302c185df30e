/*
 * Decisions for the launch as pure functions, so each choice depends only on its arguments.
 */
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
    // attempt is clamped to 0..5 before the shift: 0 gives 2000, 2 gives 8000, and 5 gives 64000,
    // which is capped to 60000; a negative attempt gives 2000.
    return std::min(kFirst << doublings, kMost);
}

CityWaitStep nextCityWaitStep(const CityWait& wait)
{
    if (wait.cityListed && !wait.cityRequested && !wait.requestPending)
        return CityWaitStep::RequestCity;
    // A listed city that was never requested goes out at once, pause or not. Every other request
    // needs nothing pending and either the pause over or nothing asked yet.
    if (wait.requestPending || !(wait.pauseOver || wait.askedNothing))
        return CityWaitStep::Wait;
    if (wait.cityRequested || wait.cityListed)
        return CityWaitStep::RequestCity;
    if (wait.isFirstLaunch && !wait.userIdStored)
        return CityWaitStep::AskFirstRun;
    return CityWaitStep::AskCityList;
}

}  // namespace LaunchRules

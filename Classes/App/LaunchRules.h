#pragma once

// Decisions the launch takes from the stored state, as plain functions.
namespace LaunchRules {

// The splash the launch shows: 0 on a first launch (no first-run reply stored yet), 1 when
// there is no current city, 2 on a normal launch.
enum SplashType { kSplashFirstLaunch = 0, kSplashNoCity = 1, kSplashNormal = 2 };
int splashType(bool isNotFirstTime, bool hasCurrentCity);

// What the launch does to the local tables for the layout version under "busDBVersion"
// (absent reads as 0). After any launch the version is kCurrentLayout.
enum class Migration {
    None,
    // Version 0: every stored city gets a blank static-data checksum, so its lines and
    // stations are fetched again, and the current city's old favourite lines move to the
    // user database.
    BlankChecksumsAndMoveFavourites,
    // Version 1: the city list is dropped, the city table rebuilt in the current layout, and
    // the line and station search histories dropped.
    RebuildTables,
};
constexpr int kCurrentLayout = 2;
Migration migrationFor(int busDBVersion);

// The pause before the next try of a first-launch handshake that has not given the splash a
// city yet: 2 s, then doubling, never more than a minute. `attempt` counts from 0.
int handshakeRetryPauseMs(int attempt);

}  // namespace LaunchRules

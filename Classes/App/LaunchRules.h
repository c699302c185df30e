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

// Where a splash stands that waits, on a launch without a current city, for the edition's city.
struct CityWait {
    bool isFirstLaunch = false;   // splash type 0: the first-run handshake is this launch's
    bool userIdStored = false;    // a first-run reply was stored: that handshake is answered
    bool cityListed = false;      // the stored city list names the edition's city
    bool cityRequested = false;   // the city's record was asked for at least once
    bool requestPending = false;  // a request of the launch (handshake, list, city) is under way
    bool askedNothing = false;    // nothing was asked for this launch yet
    bool pauseOver = false;       // the pause after the last request that came to nothing passed
};
enum class CityWaitStep {
    Wait,
    RequestCity,  // ask for the edition city's record (again)
    AskFirstRun,  // send the first-run handshake again
    AskCityList,  // ask for the city list
};
// The next step at one of the splash's checks. A request under way is never cancelled by a new
// one: a new try comes only after it failed or timed out, and after the pause. Once a user id
// is stored the first-run handshake is never sent again (the server would register another
// user); the city list is asked for instead.
CityWaitStep nextCityWaitStep(const CityWait& wait);

}  // namespace LaunchRules

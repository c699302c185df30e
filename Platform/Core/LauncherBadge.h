#pragma once

// The number on the app's icon in the desktop's launcher (dock, task bar), sent as the
// launcher-entry signal (com.canonical.Unity.LauncherEntry) that docks listen for. The real one
// is silent where there is no session bus; a fake records the updates.
class LauncherBadge {
public:
    static LauncherBadge& shared();
    static void setShared(LauncherBadge* replacement);  // nullptr: D-Bus again

    virtual ~LauncherBadge() = default;

    // Callable from any thread.
    virtual void update(int count, bool visible) = 0;
};

#pragma once

// Whether this session has a D-Bus session bus to talk to (a desktop session does; a headless
// machine and the tests do not). Asking Qt for a bus that is not there only prints complaints.
namespace SessionBus {
bool exists();
}

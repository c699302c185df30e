#pragma once

// The network-activity indicator in the status bar: shown exactly while at least one request
// that asked for it is still running. Requests overlap (a screen's question, the launch
// handshake, a search on a screen that is leaving), so no one request may simply switch it off:
// each holds an Activity while it runs, and the last one to end puts the indicator away.
namespace NetworkActivityIndicator {

// One request's hold on the indicator. start() and stop() may be called any number of times:
// a running activity counts once. It stops when destroyed, so an owner that goes away with its
// request still out never leaves the indicator on.
class Activity {
public:
    Activity() = default;
    ~Activity() { stop(); }
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    void start();
    void stop();
    bool isRunning() const { return _running; }

private:
    bool _running = false;
};

// The activities running now (main thread only, like the status bar that shows them).
int activityCount();
bool isVisible();

}  // namespace NetworkActivityIndicator

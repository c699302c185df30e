#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <atomic>
#include <mutex>

#include "tools/citysim/SimSecrets.h"

namespace citysim {

class City;
class SimClock;
class FaultPlan;
class RequestLog;
class FeedbackStore;

// What every server of one simulator shares: the city, the secrets, the clock, the faults,
// the log and where each server listens (known once they are bound).
class SimContext {
public:
    SimContext(const City& city, const SimSecrets& secrets, SimClock& clock, FaultPlan& faults, RequestLog& log,
               FeedbackStore& feedback, const QString& host)
        : city(city), secrets(secrets), clock(clock), faults(faults), log(log), feedback(feedback), host(host)
    {
    }

    const City& city;
    const SimSecrets secrets;
    SimClock& clock;
    FaultPlan& faults;
    RequestLog& log;
    FeedbackStore& feedback;
    const QString host;

    std::atomic<int> configPort{0};
    std::atomic<int> cityPort{0};

    QString configBaseUrl() const;  // "http://host:port/tolvo/"
    QString cityBaseUrl() const;    // the real-time server's base, as the city record gives it

    // The newest app version; the version check offers an update to older ones.
    QString latestVersion() const;
    void setLatestVersion(const QString& version);

    // The screen size in pixels a rider's app reported at its first start ("Rr"), so that the
    // start-screen pictures it is handed fit that screen. A rider this simulator has not met
    // (a client of an earlier run) gets the last size reported, else a 320 x 568 phone's.
    void rememberScreenSize(int user, QSize pixels);
    QSize screenSizeOf(int user) const;

private:
    mutable std::mutex _mutex;
    QString _latestVersion = QStringLiteral("1.0.0");
    QHash<int, QSize> _screenSizes;
    QSize _lastScreenSize{640, 1136};
};

// Where the real-time server's requests live below its root.
inline constexpr const char* kCityApiPath = "/rongzhou/api/";

}  // namespace citysim

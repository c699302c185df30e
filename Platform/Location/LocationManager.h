#pragma once

#include <QStringList>

// The system's location permission. A desktop grants positions without asking, so the requests
// only are noted (in order), for the launch's tests.
class LocationManager {
public:
    void requestAlwaysAuthorization() { _requests << QStringLiteral("always"); }
    void requestWhenInUseAuthorization() { _requests << QStringLiteral("whenInUse"); }

    QStringList authorizationRequests() const { return _requests; }

private:
    QStringList _requests;
};

#pragma once

#include <QDateTime>

// One position of the device in WGS-84 degrees, or the state of having none. A missing fix
// reads as latitude and longitude 0, which is what the app's own code takes for "no position".
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = -1;  // metres; negative when unknown
    QDateTime timestamp;
    bool valid = false;

    static LocationFix at(double latitude, double longitude, const QDateTime& when = QDateTime())
    {
        LocationFix fix;
        fix.latitude = latitude;
        fix.longitude = longitude;
        fix.timestamp = when;
        fix.valid = true;
        return fix;
    }
    static LocationFix noFix() { return LocationFix(); }
};

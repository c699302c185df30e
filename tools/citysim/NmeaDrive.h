#pragma once

#include <QByteArray>
#include <QDateTime>

namespace citysim {

class City;

// A recorded drive through the city for the app's position: one GGA and one RMC sentence per
// second, riding the outbound direction of the city's first line from stop to stop at bus
// speed, starting at `start` (UTC). The app replays it as the device's position.
QByteArray nmeaDrive(const City& city, const QDateTime& start, double metresPerSecond = 8.0);

// "$<body>*<checksum>": the XOR of the body's bytes in two upper-case hex digits.
QByteArray nmeaSentence(const QByteArray& body);

}  // namespace citysim

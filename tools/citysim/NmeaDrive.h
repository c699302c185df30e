#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace citysim {

class City;

// A recorded drive through the city for the app's position: one GGA and one RMC sentence per
// second, riding the outbound direction of the city's first line at bus speed along the streets
// the simulator's map draws for it, starting at `start` (UTC). Every stop of the line is passed
// exactly, so a get-off reminder armed on any of them fires. The rider waits `leadInSeconds` at the first stop
// before the bus leaves (time to arm a reminder). The app replays it as the device's position.
QByteArray nmeaDrive(const City& city, const QDateTime& start, double metresPerSecond = 8.0, int leadInSeconds = 0);

// What the drive rides, for a person running the demo: the line and its stops in order.
QString nmeaDriveDescription(const City& city);

// "$<body>*<checksum>": the XOR of the body's bytes in two upper-case hex digits.
QByteArray nmeaSentence(const QByteArray& body);

}  // namespace citysim

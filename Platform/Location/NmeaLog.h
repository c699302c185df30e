#pragma once

#include <QByteArray>
#include <QByteArrayView>

// What of a recorded NMEA log may be replayed as positions. A sentence that carries a position
// (RMC, GGA, GLL of any talker) passes only when its checksum is right, it says it has a fix
// (RMC and GLL status "A", GGA quality above 0) and its position is well formed: latitude
// "ddmm.mmmm" and longitude "dddmm.mmmm" without a sign, minutes below 60, at most 90 and
// 180 degrees, hemisphere N/S and E/W. Any other sentence passes as it is.
namespace NmeaLog {

bool isUsableSentence(QByteArrayView line);

// The usable lines of a log, each ended by CR LF. `hasFix` is set when one of them carries a
// position.
QByteArray usableSentences(const QByteArray& log, bool* hasFix);

}  // namespace NmeaLog

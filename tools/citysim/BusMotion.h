#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace citysim {

class City;
struct LineDirection;

// Where one bus of a direction is: standing at stop `sno` (1-based) or running from it to the
// next one.
struct BusState {
    int sno = 0;
    bool stop = false;
    double lon = 0;
    double lat = 0;
    int metresToNext = 0;
};

// The buses of a direction at a simulated time, nearest the terminus first. A bus leaves the
// first stop every headway from the first to the last departure and keeps the timetable.
QList<BusState> busesOnLine(const City& city, const LineDirection& line, qint64 simSeconds);

// The nearest bus that has not yet passed stop `stopNumber` (1-based): how many stops it still
// has to go (0: it stands there). nullopt-like: latest -1 when none comes.
struct Approach {
    int latest = -1;
    BusState bus;
};
Approach nearestApproach(const QList<BusState>& buses, int stopNumber);

// The next departure from the first stop as "HH:mm", the empty text when none is left today.
QString nextDeparture(const LineDirection& line, qint64 simSeconds);

// Whether the line is in service at that time.
bool inService(const LineDirection& line, qint64 simSeconds);

}  // namespace citysim

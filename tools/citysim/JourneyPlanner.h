#pragma once

#include <QList>

namespace citysim {

class City;

// One ride: a direction from the stop at position `on` to the stop at position `off` (positions
// along the direction's stop list).
struct Ride {
    int line = -1;
    int on = 0;
    int off = 0;
};

// A journey between two station names: direct (the rides that go straight there) or with one
// change at `switchGroup` (the rides of the first leg and those of the second).
struct Journey {
    bool direct = true;
    QList<Ride> rides;     // direct
    QList<Ride> firstLeg;  // with a change
    QList<Ride> secondLeg;
    int switchGroup = -1;
};

// The direct journey (when some line runs from `fromGroup` to `toGroup`) first, then the
// journeys with one change, fewest stops first, at most `limit` in all.
QList<Journey> planJourneys(const City& city, int fromGroup, int toGroup, int limit);

}  // namespace citysim

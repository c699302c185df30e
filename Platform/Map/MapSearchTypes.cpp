/*
 * Small conversions for search results: splitting seconds into day, hour, minute and second parts,
 * and cutting a bearing down to one of twelve 30-degree headings.
 */
#include "Platform/Map/MapSearchTypes.h"

#include <cmath>

RouteDuration RouteDuration::fromSeconds(int totalSeconds)
{
    RouteDuration d;
    // A negative total counts as zero seconds.
    int s = std::max(0, totalSeconds);
    // For example, 90061 seconds gives 1 day, 1 hour, 1 minute and 1 second.
    d.dates = s / 86400;
    s %= 86400;
    d.hours = s / 3600;
    s %= 3600;
    d.minutes = s / 60;
    d.seconds = s % 60;
    return d;
}

int directionFromBearing(double bearingDegrees)
{
    if (!std::isfinite(bearingDegrees))
        return 0;
    // fmod keeps the sign, so -30 stays -30 here, becomes 330 below, and gives heading 11.
    double b = std::fmod(bearingDegrees, 360.0);
    if (b < 0)
        b += 360.0;
    // The % 12 covers a tiny negative remainder that becomes exactly 360 once 360 is added, which
    // would otherwise give 12.
    return int(b / 30.0) % 12;
}

/*
 * Plans journeys between two station groups over the city's line directions. Every direction that
 * reaches the end from the start goes into one direct journey. The change search walks each
 * direction through the start from its first stop there; at each later group before the end, it
 * looks for another line on to the end. All rides through the same change group merge into one
 * journey. Change journeys are ranked by the fewest stops found, ties broken by group number, and
 * capped by `limit` and kMostChanges.
 */
#include "tools/citysim/JourneyPlanner.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "tools/citysim/City.h"

namespace citysim {
namespace {

// At most ten change journeys are returned; with a direct journey the total cap becomes eleven.
constexpr int kMostChanges = 10;

// The station group of the stop at `position` on the direction's stop list.
int groupAt(const City& city, const LineDirection& line, int position)
{
    return city.stops[line.stops[position]].group;
}

// The first ride along `line` from a stop of `from` to a later stop of `to`.
std::optional<Ride> rideOn(const City& city, int lineIndex, int from, int to)
{
    const LineDirection& line = city.lines[lineIndex];
    // Boarding is at the first position in `from`, and the ride ends at the first later position
    // in `to`.
    for (int i = 0; i < line.stops.size(); ++i) {
        if (groupAt(city, line, i) != from)
            continue;
        for (int j = i + 1; j < line.stops.size(); ++j) {
            if (groupAt(city, line, j) == to)
                return Ride{lineIndex, i, j};
        }
    }
    return std::nullopt;
}

}  // namespace

QList<Journey> planJourneys(const City& city, int fromGroup, int toGroup, int limit)
{
    QList<Journey> out;
    // Negative groups, equal groups or a non-positive limit give an empty list.
    if (fromGroup < 0 || toGroup < 0 || fromGroup == toGroup || limit <= 0)
        return out;

    // Every direct direction shares this one Journey, so together they count once against the
    // limit.
    Journey direct;
    for (int line : city.linesThroughGroup(fromGroup)) {
        if (auto ride = rideOn(city, line, fromGroup, toGroup))
            direct.rides.append(*ride);
    }
    if (!direct.rides.isEmpty())
        out.append(direct);

    // Changes: every station reached from the start, and the lines from there to the end.
    struct Change {
        Journey journey;
        int stops = 0;
    };
    // Keyed by change group, so different ways through the same station merge into one journey.
    QHash<int, Change> changes;
    const QList<int>& toEnd = city.linesThroughGroup(toGroup);
    for (int first : city.linesThroughGroup(fromGroup)) {
        const LineDirection& line = city.lines[first];
        for (int i = 0; i < line.stops.size(); ++i) {
            if (groupAt(city, line, i) != fromGroup)
                continue;
            for (int k = i + 1; k < line.stops.size(); ++k) {
                const int via = groupAt(city, line, k);
                // Groups past the end on this line are not tried as changes.
                if (via == toGroup)
                    break;  // a direct ride; no change needed on this line
                for (int second : toEnd) {
                    // The same direction, and any direction with the same line name, is not a
                    // change of line.
                    if (second == first || city.lines[second].name == line.name)
                        continue;
                    const auto ride = rideOn(city, second, via, toGroup);
                    if (!ride)
                        continue;
                    Change& change = changes[via];
                    change.journey.direct = false;
                    change.journey.switchGroup = via;
                    // Example: boarding at position 2, changing at 5, then riding positions 1 to 4
                    // on the second line gives 3 + 3 = 6 stops.
                    const int stops = (k - i) + (ride->off - ride->on);
                    // A zero count marks a new entry (a real count is at least 2); after that, the
                    // smallest total is kept.
                    if (change.stops == 0 || stops < change.stops)
                        change.stops = stops;
                    auto hasLine = [](const QList<Ride>& rides, int l) {
                        return std::any_of(rides.cbegin(), rides.cend(), [l](const Ride& r) { return r.line == l; });
                    };
                    // Each line appears at most once per leg; the first ride found on it is kept.
                    if (!hasLine(change.journey.firstLeg, first))
                        change.journey.firstLeg.append(Ride{first, i, k});
                    if (!hasLine(change.journey.secondLeg, second))
                        change.journey.secondLeg.append(*ride);
                }
            }
            break;  // the first time the line passes the start is the one to board at
        }
    }
    QList<Change> ranked = changes.values();
    // Fewer stops first; equal counts go by the lower change group.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Change& a, const Change& b) {
        return a.stops != b.stops ? a.stops < b.stops : a.journey.switchGroup < b.journey.switchGroup;
    });
    for (const Change& change : ranked) {
        // The direct journey counts toward `limit`.
        if (out.size() >= limit || out.size() >= kMostChanges + (direct.rides.isEmpty() ? 0 : 1))
            break;
        out.append(change.journey);
    }
    return out;
}

}  // namespace citysim

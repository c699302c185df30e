/*
 * Builds the simulated city from one seeded Rng. Station groups are laid on a square grid, and
 * lines are grown as random walks across it. Each walk becomes an outbound and a back direction,
 * each with ids, a timetable and per-stop arrival times; then the city is indexed and the extras
 * are added. Every random choice draws from the same generator in sequence, so reordering calls or
 * changing how many values a step draws changes the whole city for a given seed.
 */
#include "tools/citysim/CityGenerator.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/citysim/CityExtras.h"
#include "tools/citysim/NameMaker.h"
#include "tools/citysim/Rng.h"

namespace citysim {
namespace {

constexpr double kCentreLon = 118.68;
constexpr double kCentreLat = 24.88;
// Travel time between stops is 20 s standing plus driving at 6 m/s (21.6 km/h), with at least 45 s
// of driving.
constexpr int kDwellSeconds = 20;
constexpr double kBusMetresPerSecond = 6.0;

// Eight compass steps, counter-clockwise from east. x grows with longitude and y with latitude, so
// index 2 is north.
constexpr std::array<std::array<int, 2>, 8> kHeadings{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

struct Grid {
    int side = 1;
    int cells = 0;
    // The last row can be partial. With 300 groups the side is 18 and rows 0–15 are full, row 16
    // holds x 0–11 and row 17 holds nothing; the cells check rejects the rest.
    bool valid(int x, int y) const { return x >= 0 && y >= 0 && x < side && y < side && y * side + x < cells; }
};

void placeStations(City& city, Rng& rng, int stationCount, Grid& grid)
{
    // Two stops per group, rounded up: 600 stations give 300 groups, 5 give 3.
    const int groupCount = std::max(1, (stationCount + 1) / 2);
    grid.cells = groupCount;
    grid.side = gridSide(groupCount);

    NameMaker names(rng);
    const QStringList landmarks{QStringLiteral("嵘洲火车站"), QStringLiteral("嵘洲机场"), QStringLiteral("嵘洲汽车站")};
    const QStringList landmarkPinyin{QStringLiteral("rongzhouhuochezhan"), QStringLiteral("rongzhoujichang"),
                                     QStringLiteral("rongzhouqichezhan")};
    for (const QString& l : landmarks)
        names.reserve(l);
    // The railway station sits in the middle; the airport and the coach station further out.
    const int mid = grid.side / 2;
    // For 300 groups (side 18, mid 9) the railway station is at cell 171, the airport at 60 and
    // the coach station at 240. With very few groups these cells can coincide, and indexOf then
    // names the cell after the earliest landmark only.
    const QList<int> landmarkCells{std::min(groupCount - 1, mid * grid.side + mid), groupCount / 5,
                                   (groupCount * 4) / 5};

    city.groups.reserve(groupCount);
    city.stops.reserve(stationCount);
    int stopsLeft = stationCount;
    for (int cell = 0; cell < groupCount; ++cell) {
        StopGroup group;
        const int landmark = landmarkCells.indexOf(cell);
        if (landmark >= 0) {
            group.name = landmarks[landmark];
            group.pinyin = landmarkPinyin[landmark];
            group.type = 1;
        } else {
            const PlaceName n = names.next();
            group.name = n.text;
            group.pinyin = n.pinyin;
        }
        // The grid position is centred on the city's middle and jittered by up to a quarter cell
        // each way, so the stations do not form an exact lattice.
        const double x = cell % grid.side - grid.side / 2.0 + (rng.unit() - 0.5) * 0.5;
        const double y = cell / grid.side - grid.side / 2.0 + (rng.unit() - 0.5) * 0.5;
        const double lon = kCentreLon + x * kCellLon;
        const double lat = kCentreLat + y * kCellLat;
        const int sides = stopsLeft >= 2 ? 2 : 1;
        for (int side = 0; side < sides; ++side) {
            Stop stop;
            // Ids follow the cell rather than a running count, so they stay the same even when an
            // odd station count leaves the last group with one stop.
            stop.id = 10001 + 2 * cell + side;
            stop.group = cell;
            // The two sides of a road lie some 20 m apart.
            stop.lon = lon + (side == 0 ? -0.0001 : 0.0001);
            stop.lat = lat + (side == 0 ? 0.0001 : -0.0001);
            group.stops.append(city.stops.size());
            city.stops.append(stop);
        }
        stopsLeft -= sides;
        city.groups.append(group);
    }
}

// A walk over neighbouring cells that mostly keeps its heading, never visits a cell twice
// and starts where no line runs yet, so that the lines cover the city and cross each other.
QList<int> walkCells(Rng& rng, const Grid& grid, int start, int length, int stride)
{
    QList<int> cells{start};
    QSet<int> seen{start};
    int x = start % grid.side;
    int y = start / grid.side;
    int heading = rng.range(0, 7);
    // The walk can end early when every allowed neighbour is taken or off the grid, so callers
    // must accept walks shorter than length.
    while (cells.size() < length) {
        if (rng.chance(0.25))
            heading = (heading + (rng.chance(0.5) ? 1 : 7)) % 8;
        bool moved = false;
        // Tries straight on first, then ever wider turns, alternating left and right. Turning back
        // (4) is never tried.
        for (int turn : {0, 1, 7, 2, 6, 3, 5}) {
            const int h = (heading + turn) % 8;
            const int nx = x + kHeadings[size_t(h)][0] * stride;
            const int ny = y + kHeadings[size_t(h)][1] * stride;
            if (!grid.valid(nx, ny) || seen.contains(ny * grid.side + nx))
                continue;
            x = nx;
            y = ny;
            heading = h;
            cells.append(y * grid.side + x);
            seen.insert(cells.last());
            moved = true;
            break;
        }
        if (!moved)
            break;
    }
    return cells;
}

void timetable(City& city, LineDirection& line, Rng& rng)
{
    switch (line.kind) {
    case LineKind::Regular:
        line.firstMinute = 360 + 5 * rng.range(0, 6);
        line.lastMinute = 1290 + 5 * rng.range(0, 12);
        line.headwayMinutes = rng.range(8, 12);
        line.price = QStringLiteral("1元");
        break;
    case LineKind::Express:
        line.firstMinute = 390;
        line.lastMinute = 1260;
        line.headwayMinutes = rng.range(12, 15);
        line.price = QStringLiteral("2元");
        break;
    case LineKind::Night:
        line.firstMinute = 1320;
        line.lastMinute = 1440 + 300;
        line.headwayMinutes = 30;
        line.price = QStringLiteral("2元");
        break;
    case LineKind::Rapid:
        line.firstMinute = 360;
        line.lastMinute = 1380;
        line.headwayMinutes = rng.range(5, 6);
        line.price = QStringLiteral("1元");
        break;
    }
    line.arriveAt.clear();
    int at = 0;
    for (int i = 0; i < line.stops.size(); ++i) {
        if (i > 0) {
            const Stop& a = city.stops[line.stops[i - 1]];
            const Stop& b = city.stops[line.stops[i]];
            const double metres = distanceMetres(a.lon, a.lat, b.lon, b.lat);
            // For stops 500 m apart: 500 / 6 gives 83 s of driving, plus 20 s of dwell, so 103 s
            // after the previous stop. The first stop is at 0.
            at += kDwellSeconds + std::max(45, int(metres / kBusMetresPerSecond));
        }
        line.arriveAt.append(at);
    }
}

void nameLine(LineDirection& line, int pair, int& rapidCount)
{
    const int number = pair + 1;
    // Night is checked before rapid and express, so pair 31 (31 % 9 == 4 and also 31 % 7 == 3)
    // becomes 夜32路. Pair 6 is BRT1, pair 3 is K4路 and pair 0 is 1路. Rapid lines count separately
    // instead of using the pair number.
    if (pair % 9 == 4) {
        line.kind = LineKind::Night;
        line.name = QStringLiteral("夜%1路").arg(number);
        line.pinyin = QStringLiteral("ye%1lu").arg(number);
    } else if (pair % 11 == 6) {
        line.kind = LineKind::Rapid;
        line.name = QStringLiteral("BRT%1").arg(++rapidCount);
        line.pinyin = QStringLiteral("brt%1").arg(rapidCount);
    } else if (pair % 7 == 3) {
        line.kind = LineKind::Express;
        line.name = QStringLiteral("K%1路").arg(number);
        line.pinyin = QStringLiteral("k%1lu").arg(number);
    } else {
        line.kind = LineKind::Regular;
        line.name = QStringLiteral("%1路").arg(number);
        line.pinyin = QStringLiteral("%1lu").arg(number);
    }
}

void drawLines(City& city, Rng& rng, int lineDirections, const Grid& grid)
{
    // An odd count rounds down: 81 directions make 40 pairs.
    const int pairs = std::clamp(lineDirections / 2, 1, 20000);
    QList<int> order(grid.cells);
    for (int i = 0; i < grid.cells; ++i)
        order[i] = i;
    // Fisher–Yates shuffle of the cells, so each line starts at a random cell that is still
    // uncovered.
    for (int i = grid.cells - 1; i > 0; --i)
        std::swap(order[i], order[rng.range(0, i)]);
    QList<bool> covered(grid.cells, false);
    int cursor = 0;
    int rapidCount = 0;

    city.lines.reserve(pairs * 2);
    for (int pair = 0; pair < pairs; ++pair) {
        LineDirection out;
        nameLine(out, pair, rapidCount);
        const bool express = out.kind == LineKind::Express;
        const int length = std::min(grid.cells, express ? rng.range(8, 14) : rng.range(12, 24));
        QList<int> cells;
        // Up to eight tries for a walk of at least three cells (fewer on tiny grids). A short walk
        // marks its start covered, so the next try begins elsewhere. After eight failures the last
        // short walk is kept.
        for (int attempt = 0; attempt < 8 && cells.size() < std::min(3, grid.cells); ++attempt) {
            while (cursor < order.size() && covered[order[cursor]])
                ++cursor;
            const int start = cursor < order.size() ? order[cursor] : rng.range(0, grid.cells - 1);
            cells = walkCells(rng, grid, start, length, express && grid.side > 8 ? 2 : 1);
            if (cells.size() < std::min(3, grid.cells))
                covered[start] = true;  // a dead end: start elsewhere
        }
        for (int cell : cells)
            covered[cell] = true;

        LineDirection back = out;
        out.dire = 1;
        back.dire = 2;
        out.staticId = 1000 + 2 * pair;
        back.staticId = out.staticId + 1;
        // Same last digit as the static id, otherwise unrelated.
        const int block = 50000 + int((qint64(pair) * 7919) % 40000);
        out.realtimeId = block * 10 + out.staticId % 10;
        back.realtimeId = block * 10 + back.staticId % 10;
        for (int cell : cells)
            out.stops.append(city.groups[cell].stops.first());
        for (auto it = cells.crbegin(); it != cells.crend(); ++it)
            back.stops.append(city.groups[*it].stops.last());
        // These are the indexes the pair will have after the two appends below.
        out.opposite = city.lines.size() + 1;
        back.opposite = city.lines.size();
        timetable(city, out, rng);
        timetable(city, back, rng);
        // Applied after timetable, so the back direction starts and ends ten minutes later than
        // drawn.
        back.firstMinute += 10;
        back.lastMinute += 10;
        city.lines.append(out);
        city.lines.append(back);
    }
}

}  // namespace

int gridSide(int groupCount)
{
    return std::max(1, int(std::ceil(std::sqrt(double(groupCount)))));
}

City generateCity(quint64 seed, int lineDirections, int stations)
{
    Rng rng(seed);
    City city;
    city.code = QStringLiteral("rongzhou");
    city.name = QStringLiteral("嵘洲");
    city.realName = QStringLiteral("嵘洲市");
    city.lon = kCentreLon;
    city.lat = kCentreLat;

    Grid grid;
    // Clamped so there is at least one stop and one pair of lines; addNotices and addPlaces need
    // both for their random picks.
    placeStations(city, rng, std::max(1, stations), grid);
    drawLines(city, rng, std::max(2, lineDirections), grid);
    // index() must run before the extras, since addHubPoints looks stations up by name and finds
    // the lines through them.
    city.index();
    addNotices(city, rng);
    addPlaces(city, rng);
    addHubPoints(city);
    addAreaList(city);
    return city;
}

}  // namespace citysim

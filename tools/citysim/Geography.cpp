/*
 * Builds a synthetic street map for a City and answers location queries on it. GeographyBuilder
 * seeds its Rng from a hash of the city and turns each stop group into a station point. It lays
 * grid lines a quarter cell apart, whose (u, v) coordinates Geography::at() bends through the
 * stations into longitude and latitude. build() then draws nodes, edges and streets line by line
 * and indexes the edges into buckets. After that it adds the river, parks, districts, bus routes,
 * places and buildings, in an order that lets reverseGeocode() use the bucket index and the
 * districts. nearestStreet() searches the buckets to snap a point to a street, and
 * reverseGeocode() turns that snap into a house number.
 */
#include "tools/citysim/Geography.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <queue>

#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/GeoNames.h"
#include "tools/citysim/Rng.h"

namespace citysim {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegLat = 110574.0;
constexpr double kMetresPerDegLonAtEquator = 111320.0;
constexpr int kMargin = 1;              // rings of blocks beyond the outer stations
constexpr int kQuarters = 4;            // grid lines per cell: main, lane, street, lane
constexpr double kRiverHalfWidth = 0.11;  // cell units (about 50 m)
constexpr double kBankWidth = 0.07;

// The scale shrinks with the cosine of latitude: at 60° a degree of longitude is half of 111320 m,
// about 55660 m.
double metresPerDegLon(double lat)
{
    return kMetresPerDegLonAtEquator * std::cos(lat * kPi / 180.0);
}

// Metres from p to the segment a-b, and where along it (0..1) the nearest point lies.
double segmentDistance(const GeoPoint& p, const GeoPoint& a, const GeoPoint& b, double* t)
{
    // Works in flat metres with a at the origin. p is projected onto a-b, the projection is
    // clamped to the segment, and t is that fraction. A zero-length segment gives t = 0, which is
    // the distance to a.
    const double bx = eastMetres(a, b);
    const double by = northMetres(a, b);
    const double px = eastMetres(a, p);
    const double py = northMetres(a, p);
    const double len2 = bx * bx + by * by;
    double s = len2 > 0 ? (px * bx + py * by) / len2 : 0;
    s = std::clamp(s, 0.0, 1.0);
    *t = s;
    return std::hypot(px - s * bx, py - s * by);
}

GeoPoint lerp(const GeoPoint& a, const GeoPoint& b, double t)
{
    return {a.lon + (b.lon - a.lon) * t, a.lat + (b.lat - a.lat) * t};
}

// Mixes the group and line counts and the first 64 stops, rounded to micro-degrees, into a 64-bit
// xor-and-multiply hash that seeds the Rng. The same city data therefore gives the same seed.
quint64 cityFingerprint(const City& city)
{
    quint64 h = 1469598103934665603ull;
    auto mix = [&h](quint64 v) { h = (h ^ v) * 1099511628211ull; };
    mix(quint64(city.groups.size()));
    mix(quint64(city.lines.size()));
    for (int i = 0; i < std::min<qsizetype>(city.stops.size(), 64); ++i) {
        mix(quint64(std::llround(city.stops[i].lon * 1e6)));
        mix(quint64(std::llround(city.stops[i].lat * 1e6)));
    }
    return h;
}

}  // namespace

void GeoBounds::add(const GeoPoint& p)
{
    // All-zero bounds count as empty, so the first point sets all four limits.
    if (minLon == 0 && maxLon == 0 && minLat == 0 && maxLat == 0) {
        minLon = maxLon = p.lon;
        minLat = maxLat = p.lat;
        return;
    }
    minLon = std::min(minLon, p.lon);
    maxLon = std::max(maxLon, p.lon);
    minLat = std::min(minLat, p.lat);
    maxLat = std::max(maxLat, p.lat);
}

GeoBounds GeoBounds::around(const QList<GeoPoint>& points)
{
    GeoBounds b;
    for (const GeoPoint& p : points)
        b.add(p);
    return b;
}

double eastMetres(const GeoPoint& origin, const GeoPoint& p)
{
    // The longitude scale uses the mean latitude of the two points.
    return (p.lon - origin.lon) * metresPerDegLon((origin.lat + p.lat) / 2);
}

double northMetres(const GeoPoint& origin, const GeoPoint& p)
{
    return (p.lat - origin.lat) * kMetresPerDegLat;
}

double bearingDegrees(const GeoPoint& a, const GeoPoint& b)
{
    // atan2(east, north) measures clockwise from north: a point due east gives 90, and due west
    // gives -90, which is wrapped to 270.
    const double deg = std::atan2(eastMetres(a, b), northMetres(a, b)) * 180.0 / kPi;
    return deg < 0 ? deg + 360.0 : deg;
}

// ---------------------------------------------------------------------------------------------

class GeographyBuilder {
public:
    // _rng is declared before _names, so it is seeded before GeoNames keeps a reference to it.
    GeographyBuilder(const City& city, Geography& geo) : _city(city), _geo(geo), _rng(cityFingerprint(city)), _names(_rng)
    {
    }

    void build();

private:
    enum class Axis { Vertical, Horizontal };

    // One quarter-cell stretch of a grid line; its name indexes the runs built in drawLine().
    struct Step {
        bool exists = false;
        bool bridge = false;
        int name = -1;  // index into _stepNames
    };
    struct NamedRun {
        QString name;
        StreetKind kind;
        int origin;  // the grid step (quarter) where its numbering starts
        bool arterial = false;
    };

    void placeGrid();
    void chooseBlocks();
    void drawLine(Axis axis, int line);
    void drawAreas();
    void drawDistricts();
    void drawLinePaths();
    void drawPlaces();
    void drawBuildings();

    bool inRiver(double u0, double v0, double u1, double v1) const;
    bool isPark(int bi, int bj) const { return _parkBlocks.contains(blockKey(bi, bj)); }
    bool hasLanes(int bi, int bj) const { return _laneBlocks.contains(blockKey(bi, bj)); }
    // bj passes through quint32, so a negative value fills only the low 32 bits and leaves bi in
    // the high half intact. node() and drawLinePaths() build their keys the same way.
    static qint64 blockKey(int bi, int bj) { return (qint64(bi) << 32) ^ quint32(bj); }
    int node(int a, int b);
    QList<int> shortestNodePath(int from, int to) const;
    QList<GeoPoint> outlineOf(double u0, double v0, double u1, double v1) const;

    const City& _city;
    Geography& _geo;
    Rng _rng;
    GeoNames _names;
    int _lo = 0;  // first and last grid line, in quarters
    int _hi = 0;
    int _centreCol = 0;
    int _centreRow = 0;
    QSet<qint64> _parkBlocks;
    QSet<qint64> _laneBlocks;
    QHash<qint64, int> _nodeAt;
    QHash<QString, int> _streetByName;
};

void GeographyBuilder::build()
{
    _geo.province = QStringLiteral("福建省");
    _geo.cityName = _city.realName;
    _geo.shortName = _city.name;
    _geo.centre = {_city.lon, _city.lat};
    placeGrid();
    chooseBlocks();
    // Both axes cover _lo.._hi, so each crossing of a vertical and a horizontal line reuses the
    // same node from node().
    for (int line = _lo; line <= _hi; ++line) {
        drawLine(Axis::Vertical, line);
        drawLine(Axis::Horizontal, line);
    }
    // Street bounds are taken only after every line is drawn, from the nodes of all the pieces
    // each street collected.
    for (Street& s : _geo.streets) {
        for (const QList<int>& piece : s.pieces) {
            for (int n : piece)
                s.bounds.add(_geo.nodes[n].pos);
        }
    }
    // Must run before drawPlaces(), because reverseGeocode() searches these buckets for each place
    // address.
    _geo.indexEdges();
    drawAreas();
    drawDistricts();
    drawLinePaths();
    drawPlaces();
    drawBuildings();
}

void GeographyBuilder::placeGrid()
{
    _geo._groupCount = int(_city.groups.size());
    _geo._side = gridSide(_geo._groupCount);
    const int side = _geo._side;
    _geo._cells.clear();
    // Each station point is the mean of its group's stops. Index g is later read as column g %
    // side and row g / side.
    for (const StopGroup& g : _city.groups) {
        GeoPoint sum;
        for (int s : g.stops) {
            sum.lon += _city.stops[s].lon;
            sum.lat += _city.stops[s].lat;
        }
        const double n = std::max<qsizetype>(1, g.stops.size());
        _geo._cells.append({sum.lon / n, sum.lat / n});
    }
    // For side 5, _lo = -4 and _hi = 20, so the grid lines run from one cell before the first
    // station column to one cell after the last.
    _lo = -kMargin * kQuarters;
    _hi = (side - 1 + kMargin) * kQuarters;
    _centreCol = side / 2;
    _centreRow = side / 2;
    // The river crosses the southern part of the city between two rows of stations.
    _geo._riverRow = side >= 2 ? std::max(0, int((side - 1) * 0.3)) : -1;
    _geo._riverPhase = _rng.unit() * 2 * kPi;
}

void GeographyBuilder::chooseBlocks()
{
    const int side = _geo._side;
    const int riverRow = int(_geo._riverRow);
    QList<std::pair<int, int>> candidates;
    // A block is indexed by its south-west cell, from -1 to side - 1, so the margin ring is
    // included; the row the river crosses is never a candidate.
    for (int bj = -kMargin; bj < side - 1 + kMargin; ++bj) {
        for (int bi = -kMargin; bi < side - 1 + kMargin; ++bi) {
            if (bj != riverRow)
                candidates.append({bi, bj});
        }
    }
    if (candidates.isEmpty())
        return;
    // The main park lies by the centre; the others anywhere, never side by side.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        auto d = [&](const std::pair<int, int>& c) {
            return std::abs(c.first - _centreCol + 1) + std::abs(c.second - _centreRow);
        };
        return d(a) < d(b);
    });
    QList<std::pair<int, int>> parks{candidates.first()};
    // Side 6 wants 2 parks and side 12 wants 5. A random pick must be at least two blocks away
    // along one axis from every park, so parks never touch even at a corner, and 400 tries may
    // leave fewer parks.
    const int wanted = 1 + (side * side) / 36;
    for (int attempt = 0; attempt < 400 && parks.size() < wanted; ++attempt) {
        const auto c = candidates[_rng.range(0, int(candidates.size()) - 1)];
        bool apart = true;
        for (const auto& p : parks)
            apart = apart && std::max(std::abs(p.first - c.first), std::abs(p.second - c.second)) >= 2;
        if (apart)
            parks.append(c);
    }
    for (const auto& [bi, bj] : parks) {
        _parkBlocks.insert(blockKey(bi, bj));
        MapArea park;
        park.name = _names.parkName();
        // The 0.04 inset keeps the bordering roads outside the park outline.
        park.outline = outlineOf(bi + 0.04, bj + 0.04, bi + 0.96, bj + 0.96);
        park.labelAt = _geo.at(bi + 0.5, bj + 0.62);
        park.bounds = GeoBounds::around(park.outline);
        // The first park always gets a lake, and later parks get one only if their name contains
        // 湖. A lake is named after the first two characters of its park's name only when that name
        // contains 湖.
        if (park.name.contains(QStringLiteral("湖")) || _geo.parks.isEmpty()) {
            MapArea lake;
            lake.name = park.name.contains(QStringLiteral("湖")) ? park.name.left(2) : QString();
            for (int k = 0; k < 36; ++k) {
                const double a = 2 * kPi * k / 36;
                // A 36-point ellipse with half-axes 0.28 cell east-west and 0.2 north-south,
                // centred south of the park label, which sits at v + 0.62.
                lake.outline.append(_geo.at(bi + 0.5 + 0.28 * std::cos(a), bj + 0.42 + 0.2 * std::sin(a)));
            }
            lake.labelAt = _geo.at(bi + 0.5, bj + 0.42);
            lake.bounds = GeoBounds::around(lake.outline);
            _geo.lakes.append(lake);
        }
        _geo.parks.append(park);
    }
    // Lanes in the old town around the centre, and here and there elsewhere.
    for (const auto& [bi, bj] : candidates) {
        if (isPark(bi, bj))
            continue;
        // The old town is the 5×5 blocks within two of the same centre used for park ranking. Any
        // other block gets lanes with chance 0.2.
        const bool oldTown = std::max(std::abs(bi - _centreCol + 1), std::abs(bj - _centreRow)) <= 2;
        if (oldTown || _rng.chance(0.2))
            _laneBlocks.insert(blockKey(bi, bj));
    }
}

bool GeographyBuilder::inRiver(double u0, double v0, double u1, double v1) const
{
    // Tests the two ends and the middle of the segment against the river centre line, allowing
    // 0.03 cell of extra margin.
    for (double s : {0.0, 0.5, 1.0}) {
        const double u = u0 + (u1 - u0) * s;
        const double v = v0 + (v1 - v0) * s;
        if (std::abs(v - _geo.riverCentreV(u)) < kRiverHalfWidth + 0.03)
            return true;
    }
    return false;
}

int GeographyBuilder::node(int a, int b)
{
    // (a, b) are grid positions in quarters. The first request creates a node at a/4, b/4, and
    // later requests return the same index, which is how crossing lines join into one graph.
    const qint64 key = (qint64(a) << 32) ^ quint32(b);
    auto it = _nodeAt.find(key);
    if (it != _nodeAt.end())
        return *it;
    StreetNode n;
    n.u = double(a) / kQuarters;
    n.v = double(b) / kQuarters;
    n.pos = _geo.at(n.u, n.v);
    _geo.nodes.append(n);
    _nodeAt.insert(key, int(_geo.nodes.size()) - 1);
    return int(_geo.nodes.size()) - 1;
}

// One grid line: which of its quarter steps are street, under which names, and the streets
// they make.
void GeographyBuilder::drawLine(Axis axis, int line)
{
    const bool vertical = axis == Axis::Vertical;
    const int side = _geo._side;
    // Every fourth line is a main road, the line halfway between is a secondary street, and odd
    // lines are lanes. The tests compare with zero, so negative lines such as -4 and -2 are
    // classed the same way.
    const StreetKind kind = line % kQuarters == 0 ? StreetKind::Main
        : line % 2 == 0                           ? StreetKind::Secondary
                                                  : StreetKind::Lane;
    // floor keeps negative lines in the cell below: line -3 gives cell -1.
    const int cell = int(std::floor(double(line) / kQuarters));
    const int count = _hi - _lo;
    QList<Step> steps(count);
    QList<NamedRun> runs;

    auto gridAt = [&](int k) {  // (u, v) of quarter k along the line
        const double fixed = double(line) / kQuarters;
        const double along = double(k) / kQuarters;
        return vertical ? std::pair{fixed, along} : std::pair{along, fixed};
    };

    for (int s = 0; s < count; ++s) {
        const int k = _lo + s;
        const auto [u0, v0] = gridAt(k);
        const auto [u1, v1] = gridAt(k + 1);
        // The midpoint picks the block. Secondary and lane lines lie inside a block, so this is
        // the block they cross.
        const int bi = int(std::floor((u0 + u1) / 2));
        const int bj = int(std::floor((v0 + v1) / 2));
        const bool river = inRiver(u0, v0, u1, v1);
        Step& step = steps[s];
        // Main roads never break, and a step that crosses the river becomes a bridge. Other
        // streets stop at the river and at parks, and lanes exist only in lane blocks.
        if (kind == StreetKind::Main) {
            step.exists = true;
            step.bridge = river;
        } else {
            step.exists = !river && !isPark(bi, bj) && (kind == StreetKind::Secondary || hasLanes(bi, bj));
        }
    }

    // Names.
    auto newRun = [&](const QString& name, int origin, bool arterial = false) {
        runs.append({name, kind, origin, arterial});
        return int(runs.size()) - 1;
    };
    if (kind == StreetKind::Main) {
        const int first = -kMargin;
        const int last = side - 1 + kMargin;
        QString whole;
        bool split = side >= 6;
        // Every other main road, counting from the western or southern ring road, is arterial;
        // ring, centre and riverside roads always are.
        bool arterial = (cell - first) % 2 == 0;
        if (cell == first || cell == last) {
            const bool low = cell == first;
            whole = vertical ? (low ? QStringLiteral("环城西路") : QStringLiteral("环城东路"))
                             : (low ? QStringLiteral("环城南路") : QStringLiteral("环城北路"));
            split = false;
            arterial = true;
        } else if (vertical && cell == _centreCol && side >= 3) {
            arterial = true;
            whole = _city.name + QStringLiteral("大道");
            split = false;
        } else if (!vertical && cell == _centreRow && side >= 3) {
            // 中山 keeps split, so in cities of side 6 or more it becomes 中山西路 and 中山东路.
            whole = QStringLiteral("中山");
            arterial = true;
        } else if (!vertical && (cell == int(_geo._riverRow) || cell == int(_geo._riverRow) + 1)) {
            whole = cell == int(_geo._riverRow) ? QStringLiteral("滨江南路") : QStringLiteral("滨江北路");
            split = false;
            arterial = true;
        } else {
            whole = _names.mainHead();
        }
        if (split) {
            // Both halves take the centre as their origin, and numbering uses the distance from
            // it, so house numbers grow outward in each half.
            const int middle = (vertical ? _centreRow : _centreCol) * kQuarters;
            const QString low = whole + (vertical ? QStringLiteral("南路") : QStringLiteral("西路"));
            const QString high = whole + (vertical ? QStringLiteral("北路") : QStringLiteral("东路"));
            const int lowRun = newRun(low, middle, arterial);
            const int highRun = newRun(high, middle, arterial);
            for (int s = 0; s < count; ++s)
                steps[s].name = _lo + s < middle ? lowRun : highRun;
        } else {
            // Unsplit names get 路 unless they already end in 路 or 道, and their numbering starts at
            // the line's first quarter.
            const int run = newRun(whole.endsWith(QStringLiteral("路")) || whole.endsWith(QStringLiteral("道"))
                                       ? whole
                                       : whole + QStringLiteral("路"),
                                   _lo, arterial);
            for (Step& s : steps)
                s.name = run;
        }
    } else if (kind == StreetKind::Secondary) {
        // Streets change their names every few blocks.
        int s = 0;
        while (s < count) {
            // Runs last three to five cells (12 to 20 quarters). Each run takes a fresh name, and
            // that name covers its steps even where no street exists.
            const int length = kQuarters * _rng.range(3, 5);
            const int run = newRun(_names.pair() + QStringLiteral("街"), _lo + s);
            for (int e = s; e < std::min(count, s + length); ++e)
                steps[e].name = run;
            s += length;
        }
    } else {
        // A lane runs through its block, main road to main road.
        for (int s = 0; s < count;) {
            if (!steps[s].exists) {
                ++s;
                continue;
            }
            // s = 5 gives blockEnd 8, so each block's lane gets its own name; a lane broken inside
            // a block restarts under a new name.
            const int blockEnd = s + kQuarters - s % kQuarters;  // _lo is a whole cell
            const int run = newRun(_names.pair() + QStringLiteral("巷"), _lo + s);
            for (int e = s; e < std::min(count, blockEnd); ++e)
                steps[e].name = run;
            s = blockEnd;
        }
    }

    // Metres along the line from its start, to number the houses from each run's origin.
    QList<double> along(count + 1, 0.0);
    // along[s] is the distance from the line's start to quarter _lo + s, measured between bent map
    // positions.
    for (int s = 0; s < count; ++s) {
        const auto [u0, v0] = gridAt(_lo + s);
        const auto [u1, v1] = gridAt(_lo + s + 1);
        const GeoPoint a = _geo.at(u0, v0);
        const GeoPoint b = _geo.at(u1, v1);
        along[s + 1] = along[s] + distanceMetres(a.lon, a.lat, b.lon, b.lat);
    }

    // Edges and street pieces.
    QList<int> currentPiece;
    int currentStreet = -1;
    // A piece is an unbroken chain of nodes under one street; it ends at a gap or where the street
    // changes.
    auto closePiece = [&] {
        if (currentStreet >= 0 && currentPiece.size() >= 2)
            _geo.streets[currentStreet].pieces.append(currentPiece);
        currentPiece.clear();
        currentStreet = -1;
    };
    for (int s = 0; s < count; ++s) {
        const Step& step = steps[s];
        if (!step.exists || step.name < 0) {
            closePiece();
            continue;
        }
        const NamedRun& run = runs[step.name];
        // Streets are looked up by name, so a name seen before adds a piece to that Street instead
        // of creating a new one.
        int street = _streetByName.value(run.name, -1);
        if (street < 0) {
            Street st;
            st.name = run.name;
            st.kind = run.kind;
            st.arterial = run.arterial;
            _geo.streets.append(st);
            street = int(_geo.streets.size()) - 1;
            _streetByName.insert(run.name, street);
        }
        if (street != currentStreet)
            closePiece();
        const int k = _lo + s;
        const int a = vertical ? node(line, k) : node(k, line);
        const int b = vertical ? node(line, k + 1) : node(k + 1, line);
        // alongA and alongB are distances from the run's origin, so an edge from 30 m to 60 m
        // south of a split road's centre gets 30 and 60.
        const double origin = along[run.origin - _lo];
        StreetEdge edge;
        edge.a = a;
        edge.b = b;
        edge.street = street;
        edge.metres = along[s + 1] - along[s];
        edge.alongA = std::abs(along[s] - origin);
        edge.alongB = std::abs(along[s + 1] - origin);
        edge.bridge = step.bridge;
        _geo.edges.append(edge);
        const int e = int(_geo.edges.size()) - 1;
        _geo.nodes[a].edges.append(e);
        _geo.nodes[b].edges.append(e);
        // Consecutive edges share a node, so only the first edge of a piece adds its start node.
        if (currentPiece.isEmpty())
            currentPiece.append(a);
        currentPiece.append(b);
        currentStreet = street;
    }
    closePiece();
}

QList<GeoPoint> GeographyBuilder::outlineOf(double u0, double v0, double u1, double v1) const
{
    QList<GeoPoint> ring;
    // Uses about four points per cell of side length, never fewer than two: a park 0.92 cells wide
    // gets n = 4.
    const int n = std::max(2, int(std::ceil((u1 - u0) * 4)));
    const int m = std::max(2, int(std::ceil((v1 - v0) * 4)));
    // Walks the south edge east, the east edge north, the north edge west and the west edge south,
    // listing each corner once. Every point passes through at(), so outlines follow the bent grid.
    for (int k = 0; k < n; ++k)
        ring.append(_geo.at(u0 + (u1 - u0) * k / n, v0));
    for (int k = 0; k < m; ++k)
        ring.append(_geo.at(u1, v0 + (v1 - v0) * k / m));
    for (int k = n; k > 0; --k)
        ring.append(_geo.at(u0 + (u1 - u0) * k / n, v1));
    for (int k = m; k > 0; --k)
        ring.append(_geo.at(u0, v0 + (v1 - v0) * k / m));
    return ring;
}

void GeographyBuilder::drawAreas()
{
    // The town outline reaches 0.18 cells beyond the outer ring roads.
    const double lo = double(_lo) / kQuarters - 0.18;
    const double hi = double(_hi) / kQuarters + 0.18;
    _geo.urban.name = _geo.cityName;
    _geo.urban.outline = outlineOf(lo, lo, hi, hi);
    _geo.urban.labelAt = _geo.centre;
    _geo.urban.bounds = GeoBounds::around(_geo.urban.outline);

    // The river comes from the hills in the west and leaves to the sea in the east.
    QList<GeoPoint> north, south, bankNorth, bankSouth;
    // Sampled every 0.1 cell and extended 30 cells past each side of the town, where at()
    // continues the grid at even spacing.
    for (double u = lo - 30; u <= hi + 30; u += 0.1) {
        const double v = _geo.riverCentreV(u);
        _geo.riverLine.append(_geo.at(u, v));
        north.append(_geo.at(u, v + kRiverHalfWidth));
        south.append(_geo.at(u, v - kRiverHalfWidth));
        bankNorth.append(_geo.at(u, v + kRiverHalfWidth + kBankWidth));
        bankSouth.append(_geo.at(u, v - kRiverHalfWidth - kBankWidth));
    }
    // The south edges are reversed so that north followed by south walks around one closed
    // polygon.
    std::reverse(south.begin(), south.end());
    std::reverse(bankSouth.begin(), bankSouth.end());
    _geo.river.name = _city.name.left(1) + QStringLiteral("江");
    _geo.river.outline = north + south;
    _geo.river.bounds = GeoBounds::around(_geo.river.outline);
    _geo.riverBanks.outline = bankNorth + bankSouth;
    _geo.riverBanks.bounds = GeoBounds::around(_geo.riverBanks.outline);

    // The map bounds are the town plus the corners of the river's bounds.
    _geo.bounds = _geo.urban.bounds;
    _geo.bounds.add({_geo.river.bounds.minLon, _geo.river.bounds.minLat});
    _geo.bounds.add({_geo.river.bounds.maxLon, _geo.river.bounds.maxLat});
}

void GeographyBuilder::drawDistricts()
{
    const int side = _geo._side;
    const double river = _geo._riverRow + 0.5;
    const double cx = (side - 1) / 2.0;
    // The seat lies at the middle column, halfway between the river and the northern ring road.
    const double cy = (river + side - 1 + kMargin) / 2.0;
    const double spread = std::max(1.0, side * 0.3);
    auto add = [&](const QString& name, double u, double v) {
        _geo.districts.append({name, _geo.at(u, v), u, v});
    };
    // The order matters: drawPlaces() puts the city government beside the first district, and
    // districtAt() returns the last district for anything south of the river.
    add(_city.name.left(1) + QStringLiteral("城区"), cx, cy);
    add(QStringLiteral("东湖区"), cx + spread, cy);
    add(QStringLiteral("西山区"), cx - spread, cy);
    add(QStringLiteral("北岭区"), cx, cy + spread * 0.9);
    // Halfway between the river and the southern ring road at v = -1.
    add(QStringLiteral("江南区"), cx, (river - kMargin) / 2.0);
}

QList<int> GeographyBuilder::shortestNodePath(int from, int to) const
{
    // Buses keep to the main roads where they can.
    auto weight = [&](const StreetEdge& e) {
        switch (_geo.streets[e.street].kind) {
        case StreetKind::Main: return e.metres;
        case StreetKind::Secondary: return e.metres * 1.6;
        case StreetKind::Lane: return e.metres * 4;
        }
        return e.metres;
    };
    QHash<int, double> cost{{from, 0}};
    QHash<int, int> via;
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const GeoPoint goal = _geo.nodes[to].pos;
    auto h = [&](int n) { return distanceMetres(_geo.nodes[n].pos.lon, _geo.nodes[n].pos.lat, goal.lon, goal.lat); };
    open.push({h(from), from});
    while (!open.empty()) {
        const auto [f, n] = open.top();
        open.pop();
        if (n == to)
            break;
        // Skips a stale entry pushed before a cheaper cost was found; f - h(n) recovers the cost
        // it was pushed with.
        if (f - h(n) > cost.value(n) + 1e-6)
            continue;
        for (int e : _geo.nodes[n].edges) {
            const StreetEdge& edge = _geo.edges[e];
            const int m = edge.a == n ? edge.b : edge.a;
            const double c = cost.value(n) + weight(edge);
            if (!cost.contains(m) || c < cost.value(m) - 1e-9) {
                cost.insert(m, c);
                via.insert(m, n);
                open.push({c + h(m), m});
            }
        }
    }
    // An unreachable goal gives an empty path, and from == to gives a one-node path.
    if (!cost.contains(to))
        return {};
    QList<int> path{to};
    while (path.last() != from)
        path.append(via.value(path.last()));
    std::reverse(path.begin(), path.end());
    return path;
}

void GeographyBuilder::drawLinePaths()
{
    const int side = _geo._side;
    // stations[g] matches group g, which drawPlaces() relies on.
    for (int g = 0; g < _city.groups.size(); ++g)
        _geo.stations.append({_city.groups[g].name, _geo._cells[g]});
    QHash<qint64, QList<int>> cache;
    for (const LineDirection& line : _city.lines) {
        // Only directions with dire equal to 1 are drawn.
        if (line.dire != 1)
            continue;
        LinePath path;
        path.kind = line.kind;
        for (int i = 0; i + 1 < line.stops.size(); ++i) {
            const int g0 = _city.stops[line.stops[i]].group;
            const int g1 = _city.stops[line.stops[i + 1]].group;
            // Group g's station is the main-road crossing at column g % side and row g / side, in
            // quarters. A stop whose group has no node is skipped.
            const int n0 = _nodeAt.value((qint64((g0 % side) * kQuarters) << 32) ^ quint32((g0 / side) * kQuarters), -1);
            const int n1 = _nodeAt.value((qint64((g1 % side) * kQuarters) << 32) ^ quint32((g1 / side) * kQuarters), -1);
            if (n0 < 0 || n1 < 0)
                continue;
            const qint64 key = (qint64(n0) << 32) ^ quint32(n1);
            auto it = cache.find(key);
            // A node pair shared by several lines is searched only once.
            if (it == cache.end())
                it = cache.insert(key, shortestNodePath(n0, n1));
            // A later segment starts where the previous one ended, so its first point is skipped;
            // an empty path adds nothing.
            for (int k = path.points.isEmpty() ? 0 : 1; k < it->size(); ++k)
                path.points.append(_geo.nodes[(*it)[k]].pos);
        }
        if (path.points.size() >= 2) {
            path.bounds = GeoBounds::around(path.points);
            _geo.linePaths.append(path);
        }
    }
}

void GeographyBuilder::drawPlaces()
{
    auto add = [&](const QString& name, const QString& category, const GeoPoint& pos) {
        MapPlace p;
        // uids are sequential: p1, p2, and so on.
        p.uid = QStringLiteral("p%1").arg(_geo.places.size() + 1);
        p.name = name;
        p.category = category;
        p.pos = pos;
        // Addresses need the edge buckets, the districts and the street names, so this must run
        // after indexEdges() and drawDistricts().
        p.address = _geo.reverseGeocode(pos).text;
        _geo.places.append(p);
    };
    for (const MapArea& park : _geo.parks)
        add(park.name, QStringLiteral("公园"), park.labelAt);
    const District& seat = _geo.districts.first();
    add(_geo.cityName + QStringLiteral("人民政府"), QStringLiteral("政府机构"), _geo.at(seat.u + 0.3, seat.v + 0.08));
    for (const District& d : _geo.districts)
        add(d.name + QStringLiteral("人民政府"), QStringLiteral("政府机构"), _geo.at(d.u + 0.7, d.v + 0.08));
    // Groups of type 1 are listed as hubs here; every other group becomes a bus stop at the end.
    for (int g = 0; g < _city.groups.size(); ++g) {
        if (_city.groups[g].type == 1)
            add(_city.groups[g].name, QStringLiteral("交通枢纽"), _geo.stations[g].pos);
    }

    // Buildings along the streets of every block.
    QHash<QString, QString> categoryNames;
    for (const PlaceCategory& c : _city.placeCategories)
        categoryNames.insert(c.code, c.name);
    for (const Place& p : _city.places)
        add(p.name, categoryNames.value(p.category, p.category), {p.lon, p.lat});
    const QStringList& categories = GeoNames::placeCategories();
    const int side = _geo._side;
    for (int bj = -kMargin; bj < side - 1 + kMargin; ++bj) {
        for (int bi = -kMargin; bi < side - 1 + kMargin; ++bi) {
            if (isPark(bi, bj))
                continue;
            // Places one to three buildings in each non-park block. Each sits on a random side,
            // 0.07 cell in from the block edge, between 15% and 85% of the way along it.
            const int count = _rng.range(1, 3);
            for (int k = 0; k < count; ++k) {
                const double t = 0.15 + 0.7 * _rng.unit();
                double u = bi + t;
                double v = bj + t;
                switch (_rng.range(0, 3)) {
                case 0: v = bj + 0.07; break;
                case 1: v = bj + 0.93; break;
                case 2: u = bi + 0.07; break;
                default: u = bi + 0.93; break;
                }
                // A spot within the river, its banks or 0.02 cell beyond is dropped, so some
                // blocks get fewer buildings.
                if (std::abs(v - _geo.riverCentreV(u)) < kRiverHalfWidth + kBankWidth + 0.02)
                    continue;
                const QString category = categories[_rng.range(0, int(categories.size()) - 1)];
                add(_names.placeName(category), category, _geo.at(u, v));
            }
        }
    }
    for (int g = 0; g < _city.groups.size(); ++g) {
        if (_city.groups[g].type != 1)
            add(_city.groups[g].name + QStringLiteral("公交站"), QStringLiteral("公交站"), _geo.stations[g].pos);
    }
}

void GeographyBuilder::drawBuildings()
{
    // Each quarter-cell block between the streets holds up to four lots; most lots carry a
    // building set back from the street.
    constexpr double kQ = 1.0 / kQuarters;
    // Iterates over quarter cells by their south-west corner (a, b), in quarters. Park cells and
    // cells too close to the river get no buildings.
    for (int b = _lo; b < _hi; ++b) {
        for (int a = _lo; a < _hi; ++a) {
            const double u0 = a * kQ;
            const double v0 = b * kQ;
            if (isPark(int(std::floor(u0)), int(std::floor(v0))))
                continue;
            const double river = std::abs(v0 + kQ / 2 - _geo.riverCentreV(u0 + kQ / 2));
            if (river < kRiverHalfWidth + kBankWidth + kQ)
                continue;
            for (int lot = 0; lot < 4; ++lot) {
                if (!_rng.chance(0.72))
                    continue;
                // Lots halve the quarter cell each way: lot % 2 picks west or east, and lot / 2
                // picks south or north.
                const double lu = u0 + (lot % 2) * kQ / 2;
                const double lv = v0 + (lot / 2) * kQ / 2;
                // The side facing the street is set back 0.03 cell and the side facing a
                // neighbouring lot 0.008, each plus up to 0.01 at random. Lot 0 therefore runs
                // from about u0 + 0.03 to u0 + 0.125 - 0.008.
                const double l = lu + (lot % 2 == 0 ? 0.03 : 0.008) + _rng.unit() * 0.01;
                const double r = lu + kQ / 2 - (lot % 2 == 1 ? 0.03 : 0.008) - _rng.unit() * 0.01;
                const double s = lv + (lot / 2 == 0 ? 0.03 : 0.008) + _rng.unit() * 0.01;
                const double n = lv + kQ / 2 - (lot / 2 == 1 ? 0.03 : 0.008) - _rng.unit() * 0.01;
                MapArea building;
                building.outline = {_geo.at(l, s), _geo.at(r, s), _geo.at(r, n), _geo.at(l, n)};
                building.bounds = GeoBounds::around(building.outline);
                _geo.buildings.append(building);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<Geography> Geography::build(const City& city)
{
    auto geo = std::make_unique<Geography>();
    GeographyBuilder(city, *geo).build();
    return geo;
}

GeoPoint Geography::cellCentre(int i, int j) const
{
    // A position inside the square that holds a real group returns that station. Any other
    // position, including empty slots in the last row, is extrapolated at even spacing from the
    // map centre.
    if (i >= 0 && j >= 0 && i < _side && j < _side && j * _side + i < _groupCount)
        return _cells[j * _side + i];
    return {centre.lon + (i - _side / 2.0) * kCellLon, centre.lat + (j - _side / 2.0) * kCellLat};
}

GeoPoint Geography::at(double u, double v) const
{
    // A Catmull-Rom patch over the sixteen stations around: it passes through every station
    // and bends smoothly between them, so the roads curve instead of kinking at each station.
    auto weights = [](double t, double w[4]) {
        // The four weights sum to 1 for every t. At t = 0 they are 0, 1, 0, 0, so a whole-number
        // (u, v) returns exactly cellCentre(u, v).
        const double t2 = t * t;
        const double t3 = t2 * t;
        w[0] = 0.5 * (-t3 + 2 * t2 - t);
        w[1] = 0.5 * (3 * t3 - 5 * t2 + 2);
        w[2] = 0.5 * (-3 * t3 + 4 * t2 + t);
        w[3] = 0.5 * (t3 - t2);
    };
    // (i, j) is the cell that holds the point, and the patch reads cells i - 1..i + 2 and j - 1..j
    // + 2.
    const int i = int(std::floor(u));
    const int j = int(std::floor(v));
    double wu[4];
    double wv[4];
    weights(u - i, wu);
    weights(v - j, wv);
    GeoPoint p;
    for (int b = 0; b < 4; ++b) {
        for (int a = 0; a < 4; ++a) {
            const GeoPoint c = cellCentre(i - 1 + a, j - 1 + b);
            p.lon += wu[a] * wv[b] * c.lon;
            p.lat += wu[a] * wv[b] * c.lat;
        }
    }
    return p;
}

double Geography::riverCentreV(double u) const
{
    // Sways 0.15 cell either side of riverRow + 0.5 with a period of 6.5 cells, shifted by the
    // random phase.
    return _riverRow + 0.5 + 0.15 * std::sin(u * 2 * kPi / 6.5 + _riverPhase);
}

const District& Geography::districtAt(double u, double v) const
{
    // South of the river is one district; north of it the nearest seat decides.
    if (v < riverCentreV(u))
        return districts.last();
    // The last district, the one south of the river, is left out of the nearest-seat search.
    int best = 0;
    double bestD = std::numeric_limits<double>::infinity();
    for (int k = 0; k + 1 < districts.size(); ++k) {
        const double d = std::hypot(u - districts[k].u, v - districts[k].v);
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    return districts[best];
}

void Geography::indexEdges()
{
    _bucketArea = {};
    for (const StreetNode& n : nodes)
        _bucketArea.add(n.pos);
    // The + 1 ensures the largest coordinate still has a bucket.
    _bucketCols = std::max(1, int(std::ceil((_bucketArea.maxLon - _bucketArea.minLon) / _bucketDeg)) + 1);
    _bucketRows = std::max(1, int(std::ceil((_bucketArea.maxLat - _bucketArea.minLat) / _bucketDeg)) + 1);
    _buckets = QList<QList<int>>(qsizetype(_bucketCols) * _bucketRows);
    auto col = [&](double lon) { return std::clamp(int((lon - _bucketArea.minLon) / _bucketDeg), 0, _bucketCols - 1); };
    auto row = [&](double lat) { return std::clamp(int((lat - _bucketArea.minLat) / _bucketDeg), 0, _bucketRows - 1); };
    // Each edge is listed in every bucket its bounding box touches, so searching a bucket sees
    // every edge that may pass through it.
    for (int e = 0; e < edges.size(); ++e) {
        const GeoPoint& a = nodes[edges[e].a].pos;
        const GeoPoint& b = nodes[edges[e].b].pos;
        for (int r = row(std::min(a.lat, b.lat)); r <= row(std::max(a.lat, b.lat)); ++r) {
            for (int c = col(std::min(a.lon, b.lon)); c <= col(std::max(a.lon, b.lon)); ++c)
                _buckets[r * _bucketCols + c].append(e);
        }
    }
}

StreetSnap Geography::nearestStreet(const GeoPoint& p) const
{
    StreetSnap best;
    // An empty map or a non-finite point gets the default snap.
    if (edges.isEmpty() || !std::isfinite(p.lon) || !std::isfinite(p.lat))
        return best;
    // Far from every street (anywhere else on the globe): nothing to look through.
    const GeoPoint inside{std::clamp(p.lon, _bucketArea.minLon, _bucketArea.maxLon),
                          std::clamp(p.lat, _bucketArea.minLat, _bucketArea.maxLat)};
    // inside is the nearest point of the indexed area, and a point farther than kOffMapMetres from
    // it has no street in range.
    if (distanceMetres(p.lon, p.lat, inside.lon, inside.lat) > kOffMapMetres)
        return best;
    // pc and pr may fall outside the grid; out-of-range buckets are skipped in the loop below.
    const int pc = int(std::floor((p.lon - _bucketArea.minLon) / _bucketDeg));
    const int pr = int(std::floor((p.lat - _bucketArea.minLat) / _bucketDeg));
    // The smaller metres-per-degree is used, so a bucket's width in metres is never overestimated
    // and the stop test stays conservative.
    const double bucketMetres = _bucketDeg * std::min(kMetresPerDegLat, metresPerDegLon(inside.lat));
    // Allows enough rings to cover the off-map distance and the whole grid from any starting
    // bucket.
    const int maxRing = int(std::ceil(kOffMapMetres / bucketMetres)) + 2 + std::max(_bucketCols, _bucketRows);
    for (int ring = 0; ring <= maxRing; ++ring) {
        // Everything within `ring - 1` whole buckets has been seen.
        if (best.found() && best.metres < (ring - 1) * bucketMetres)
            break;
        if (ring > 0 && (ring - 1) * bucketMetres > kOffMapMetres)
            break;
        for (int r = pr - ring; r <= pr + ring; ++r) {
            for (int c = pc - ring; c <= pc + ring; ++c) {
                // Only buckets on the square ring at Chebyshev distance ring are new.
                if (std::max(std::abs(r - pr), std::abs(c - pc)) != ring)
                    continue;
                if (r < 0 || c < 0 || r >= _bucketRows || c >= _bucketCols)
                    continue;
                for (int e : _buckets[r * _bucketCols + c]) {
                    double t = 0;
                    const GeoPoint& a = nodes[edges[e].a].pos;
                    const GeoPoint& b = nodes[edges[e].b].pos;
                    const double d = segmentDistance(p, a, b, &t);
                    // A tie goes to the lower edge index, so the result does not depend on the
                    // order buckets are searched.
                    if (d < best.metres - 1e-9 || (std::abs(d - best.metres) <= 1e-9 && e < best.edge)) {
                        best.edge = e;
                        best.t = t;
                        best.metres = d;
                        best.pos = lerp(a, b, t);
                    }
                }
            }
        }
    }
    return best;
}

Address Geography::reverseGeocode(const GeoPoint& p) const
{
    const StreetSnap snap = nearestStreet(p);
    // No street within kOffMapMetres gives an empty Address.
    if (!snap.found() || snap.metres > kOffMapMetres)
        return {};
    const StreetEdge& edge = edges[snap.edge];
    const StreetNode& a = nodes[edge.a];
    const StreetNode& b = nodes[edge.b];
    const double along = edge.alongA + (edge.alongB - edge.alongA) * snap.t;
    // Odd numbers on the left of the way the numbers grow, even on the right.
    const GeoPoint& from = edge.alongB >= edge.alongA ? a.pos : b.pos;
    const GeoPoint& to = edge.alongB >= edge.alongA ? b.pos : a.pos;
    // The cross product of that direction with the offset from the snapped point is positive when
    // p lies to the left.
    const double cross
        = eastMetres(from, to) * northMetres(snap.pos, p) - northMetres(from, to) * eastMetres(snap.pos, p);
    // There is one number pair every 20 metres: along 47 gives n = 3, so 5 on the left and 6 on
    // the right.
    const int n = int(along / 20) + 1;
    const int number = cross >= 0 ? 2 * n - 1 : 2 * n;

    Address address;
    address.province = province;
    address.city = cityName;
    // The district is chosen at the snapped point's grid position, not at p itself.
    address.district = districtAt(a.u + (b.u - a.u) * snap.t, a.v + (b.v - a.v) * snap.t).name;
    address.street = streets[edge.street].name;
    address.streetNumber = QStringLiteral("%1号").arg(number);
    // The text leaves out the province.
    address.text = address.city + address.district + address.street + address.streetNumber;
    return address;
}

}  // namespace citysim

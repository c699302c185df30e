/*
 * Tests the city's map geography, its Web Mercator maths, walking routes and tile rendering. Two
 * helpers redo the work independently: a textbook tile formula and a plain Dijkstra search.
 * Results from `mercator::`, `walkingRoute` and the renderer are checked against that separate
 * arithmetic. The `SmallGraph` fixture builds a five-node street graph whose lengths are known by
 * construction, while the other tests use the shared city from `SimClient::sharedCity()`. The tile
 * tests render images and inspect pixel colours around known positions, check the renderer's cache
 * bound and reuse, and one test writes 3×3 mosaics to disk for viewing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <queue>

#include "SimClient.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/TileRenderer.h"
#include "tools/citysim/WalkingRoute.h"

using namespace citysim;

namespace {

// Used for every degree-to-radian conversion here and inside the Mercator y term.
constexpr double kPi = 3.14159265358979323846;

// Tile numbers by the textbook formula, written here apart from the renderer's.
std::pair<int, int> textbookTile(double lon, double lat, int z)
{
    // n is the number of tiles per side at zoom z; for z = 1, n = 2, so longitude 0 gives
    // floor(180 / 360 × 2) = 1, as in the first test case.
    const double n = std::pow(2.0, z);
    const double r = lat * kPi / 180.0;
    // asinh(tan(lat)) is the Mercator y in radians; (1 − y/π)/2 maps the equator to 0.5 and rows
    // grow southward, so at latitude 0 and z = 1 the row is floor(0.5 × 2) = 1.
    return {int(std::floor((lon + 180.0) / 360.0 * n)), int(std::floor((1.0 - std::asinh(std::tan(r)) / kPi) / 2.0 * n))};
}

// A point `east` and `north` metres from an origin near the city.
GeoPoint offset(const GeoPoint& origin, double east, double north)
{
    // Metres per degree on the sphere the distances are measured on.
    const double perDegree = 6378137.0 * kPi / 180.0;
    // Metres east are divided by the length of a degree of longitude, which shrinks with cos(lat);
    // near latitude 25 that is about 100 890 m, so 800 m east moves about 0.00793 degrees.
    return {origin.lon + east / (perDegree * std::cos(origin.lat * kPi / 180.0)), origin.lat + north / perDegree};
}

// Shortest graph distance from node `from` to node `to` over `geo.edges[].metres`, treating each
// edge as two-way; the result is infinity when `to` cannot be reached.
double dijkstra(const Geography& geo, int from, int to)
{
    std::vector<double> best(size_t(geo.nodes.size()), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    // `std::greater` turns the priority queue into a min-heap, so the entry with the smallest
    // distance so far is popped first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[size_t(from)] = 0;
    open.push({0, from});
    while (!open.empty()) {
        const auto [d, n] = open.top();
        open.pop();
        // A node can be pushed several times as its distance improves; an entry whose distance is
        // larger than the current best is stale and is skipped.
        if (d > best[size_t(n)])
            continue;
        for (int e : geo.nodes[n].edges) {
            // Each edge is stored once but listed on both end nodes, so the neighbour is whichever
            // end is not `n`.
            const int m = geo.edges[e].a == n ? geo.edges[e].b : geo.edges[e].a;
            if (d + geo.edges[e].metres < best[size_t(m)]) {
                best[size_t(m)] = d + geo.edges[e].metres;
                open.push({best[size_t(m)], m});
            }
        }
    }
    return best[size_t(to)];
}

// A rectangle of four streets, 800 m by 600 m, with a diagonal street across it:
//
//   B ----北路---- C
//   |           /  |
//  西路     斜街    东路
//   |   /          |
//   A ----南路---- D
class SmallGraph : public ::testing::Test {
protected:
    // Builds four corner nodes and a centre node `m`, so the diagonal street is two 500 m edges
    // through `m`. Lengths come from `distanceMetres`, so going corner to corner by the diagonal
    // is about 1000 m against 1400 m around the edge of the rectangle.
    void SetUp() override
    {
        const GeoPoint o{118.0, 25.0};
        auto node = [&](double e, double n) {
            StreetNode s;
            s.pos = offset(o, e, n);
            geo.nodes.append(s);
            return int(geo.nodes.size()) - 1;
        };
        // Arguments are metres east and north of `o`: a is south-west, b north-west, c north-east,
        // d south-east, m the centre.
        const int a = node(0, 0), b = node(0, 600), c = node(800, 600), d = node(800, 0), m = node(400, 300);
        // Street indices follow this order (0 西路 … 4 斜街); `edge()` refers to streets by these
        // indices.
        for (const char* name : {"西路", "北路", "东路", "南路", "斜街"}) {
            Street s;
            s.name = QString::fromUtf8(name);
            geo.streets.append(s);
        }
        auto edge = [&](int x, int y, int street) {
            StreetEdge e;
            e.a = x;
            e.b = y;
            e.street = street;
            e.metres = distanceMetres(geo.nodes[x].pos.lon, geo.nodes[x].pos.lat, geo.nodes[y].pos.lon,
                                      geo.nodes[y].pos.lat);
            geo.edges.append(e);
            // The new edge's index goes into both end nodes' lists, which is what both `dijkstra`
            // and the connectivity walk below rely on.
            geo.nodes[x].edges.append(int(geo.edges.size()) - 1);
            geo.nodes[y].edges.append(int(geo.edges.size()) - 1);
        };
        edge(a, b, 0);
        edge(b, c, 1);
        edge(d, c, 2);
        edge(a, d, 3);
        edge(a, m, 4);
        edge(m, c, 4);
        // Called once every edge is in place, before any test queries the graph.
        geo.indexEdges();
        origin = o;
    }

    // Test points are given in metres east and north of the fixture's origin, node a.
    GeoPoint at(double east, double north) const { return offset(origin, east, north); }

    Geography geo;
    GeoPoint origin;
};

}  // namespace

// Checks the renderer's tile numbers against `textbookTile`, and checks that `worldX`/`lonAt` and
// `worldY`/`latAt` invert each other to within 1e-9 degrees.
TEST(Mercator, TileNumbersAgreeWithTheTextbookFormula)
{
    struct Case {
        double lon, lat;
        int z, x, y;
    };
    // Cases cover the equator at zoom 1, points near longitude ±180 and latitude ±85, and one city
    // point at three zooms. From z17 to z18, x doubles exactly (108746 → 217492) while y goes to 2
    // × 56178 + 1, the lower child tile.
    const Case cases[] = {
        {0.0, 0.0, 1, 1, 1},
        {-179.9, 85.0, 3, 0, 0},
        {118.68, 24.88, 12, 3398, 1755},
        {118.68, 24.88, 17, 108746, 56178},
        {118.68, 24.88, 18, 217492, 112357},
        {179.9, -85.0, 10, 1023, 1022},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mercator::tileX(c.lon, c.z), c.x) << c.lon << " z" << c.z;
        EXPECT_EQ(mercator::tileY(c.lat, c.z), c.y) << c.lat << " z" << c.z;
        EXPECT_EQ(textbookTile(c.lon, c.lat, c.z), std::make_pair(c.x, c.y));
        EXPECT_NEAR(mercator::lonAt(mercator::worldX(c.lon, c.z), c.z), c.lon, 1e-9);
        EXPECT_NEAR(mercator::latAt(mercator::worldY(c.lat, c.z), c.z), c.lat, 1e-9);
    }
}

// On the shared city, this test requires one station per group, each within 1 m of a street, a
// connected street graph, unique street names, at least one bridge edge, two or more parks, five
// districts and a named river.
TEST(MapGeography, StationsSitOnConnectedStreetsWithDistinctNames)
{
    const City& city = *SimClient::sharedCity();
    const Geography& geo = city.geography();
    ASSERT_EQ(geo.stations.size(), city.groups.size());
    for (const StationDot& s : geo.stations)
        ASSERT_LT(geo.nearestStreet(s.pos).metres, 1.0) << s.name.toStdString();

    // Every street can be walked to from every other.
    QSet<int> seen{0};
    QList<int> todo{0};
    while (!todo.isEmpty()) {
        const int n = todo.takeLast();
        for (int e : geo.nodes[n].edges) {
            for (int m : {geo.edges[e].a, geo.edges[e].b}) {
                if (!seen.contains(m)) {
                    seen.insert(m);
                    todo.append(m);
                }
            }
        }
    }
    // Equal counts mean the walk reached every node.
    EXPECT_EQ(seen.size(), geo.nodes.size());

    QSet<QString> names;
    int bridges = 0;
    // A name that is already in the set fails the test and prints the repeated name.
    for (const Street& s : geo.streets) {
        EXPECT_FALSE(names.contains(s.name)) << s.name.toStdString();
        names.insert(s.name);
    }
    for (const StreetEdge& e : geo.edges)
        bridges += e.bridge ? 1 : 0;
    EXPECT_TRUE(names.contains(QStringLiteral("中山东路")));
    EXPECT_TRUE(names.contains(QStringLiteral("嵘洲大道")));
    EXPECT_GT(bridges, 0);
    EXPECT_GE(geo.parks.size(), 2);
    EXPECT_EQ(geo.districts.size(), 5);
    EXPECT_FALSE(geo.river.name.isEmpty());
}

TEST(MapGeography, ReverseGeocodingNamesTheStreetAndNumbersBySide)
{
    const Geography& geo = SimClient::sharedCity()->geography();
    // A point in the middle of a long main road, and points 15 m to either side of it.
    int edge = -1;
    // Takes the first 中山东路 edge whose `alongA` exceeds 300.
    for (int e = 0; e < geo.edges.size() && edge < 0; ++e) {
        if (geo.streets[geo.edges[e].street].name == QStringLiteral("中山东路") && geo.edges[e].alongA > 300)
            edge = e;
    }
    ASSERT_GE(edge, 0);
    const StreetNode& a = geo.nodes[geo.edges[edge].a];
    const StreetNode& b = geo.nodes[geo.edges[edge].b];
    // The midpoint is the average of the two ends in degrees, which is close enough on one short
    // edge.
    const GeoPoint mid{(a.pos.lon + b.pos.lon) / 2, (a.pos.lat + b.pos.lat) / 2};
    const Address north = geo.reverseGeocode(offset(mid, 0, 15));
    const Address south = geo.reverseGeocode(offset(mid, 0, -15));
    EXPECT_EQ(north.street, QStringLiteral("中山东路"));
    EXPECT_EQ(south.street, QStringLiteral("中山东路"));
    EXPECT_EQ(north.city, QStringLiteral("嵘洲市"));
    EXPECT_EQ(north.province, QStringLiteral("福建省"));
    EXPECT_EQ(north.text, north.city + north.district + north.street + north.streetNumber);
    // `chopped(1)` drops the last character, the number's suffix, before converting the rest to an
    // integer.
    const int n = north.streetNumber.chopped(1).toInt();
    const int s = south.streetNumber.chopped(1).toInt();
    // For example, 57 and 58 give 1 + 0 = 1, while two odd numbers give 2 and two even numbers
    // give 0.
    EXPECT_EQ(n % 2 + s % 2, 1) << n << " " << s;  // one side odd, the other even
    EXPECT_LE(std::abs(n - s), 1);
    // Numbers grow away from where the road's numbering starts.
    int later = -1;
    // Looks for a later edge of the same street whose `alongA` lies more than 500 beyond this
    // edge's `alongB`; its number must then exceed n by more than 40.
    for (int e = edge + 1; e < geo.edges.size() && later < 0; ++e) {
        if (geo.edges[e].street == geo.edges[edge].street && geo.edges[e].alongA > geo.edges[edge].alongB + 500)
            later = e;
    }
    ASSERT_GE(later, 0);
    const GeoPoint& la = geo.nodes[geo.edges[later].a].pos;
    const GeoPoint& lb = geo.nodes[geo.edges[later].b].pos;
    const Address further = geo.reverseGeocode(offset({(la.lon + lb.lon) / 2, (la.lat + lb.lat) / 2}, 0, 15));
    EXPECT_EQ(further.street, north.street);
    EXPECT_GT(further.streetNumber.chopped(1).toInt(), n + 40);

    // A point 20 km north of the centre is off the map, so its address text is empty.
    EXPECT_TRUE(geo.reverseGeocode(offset(geo.centre, 0, 20000)).text.isEmpty());
    // The river splits north from south.
    EXPECT_EQ(geo.reverseGeocode(geo.stations.first().pos).district, QStringLiteral("江南区"));
    EXPECT_NE(geo.reverseGeocode(geo.stations.last().pos).district, QStringLiteral("江南区"));
}

// From corner A to corner C, the 1000 m diagonal beats the 1400 m way round. Both diagonal edges
// belong to street 4, so there is one step with three points (A, m, C). Its bearing is
// atan(800/600) ≈ 53°, and 53 / 30 = 1.
TEST_F(SmallGraph, TheShortestWayWinsOverFewerTurns)
{
    const auto diagonal = walkingRoute(geo, at(0, 0), at(800, 600));
    ASSERT_TRUE(diagonal);
    EXPECT_NEAR(diagonal->distance, 1000, 2);
    ASSERT_EQ(diagonal->steps.size(), 1);
    EXPECT_EQ(diagonal->steps[0].bearing / 30, 1);  // 53 degrees
    EXPECT_EQ(diagonal->steps[0].points.size(), 3);
    EXPECT_EQ(diagonal->duration, int(std::lround(diagonal->distance / kWalkingMetresPerSecond)));
}

TEST_F(SmallGraph, TurnsAreNamedFromTheWalkersSide)
{
    // Up the west road, then right into the north road.
    const auto up = walkingRoute(geo, at(-20, 300), at(400, 610));
    ASSERT_TRUE(up);
    ASSERT_EQ(up->steps.size(), 2);
    EXPECT_NEAR(up->distance, 700, 2);
    EXPECT_EQ(up->steps[0].bearing / 30, 0);
    EXPECT_EQ(up->steps[1].bearing / 30, 3);
    EXPECT_EQ(up->steps[0].instruction, QStringLiteral("从起点向北出发，沿西路步行300米"));
    EXPECT_EQ(up->steps[1].instruction, QStringLiteral("右转进入北路，向东步行400米，到达终点"));
    EXPECT_NEAR(up->start.lon, at(0, 300).lon, 1e-7);  // the walk starts on the street

    // The same way back turns left.
    const auto back = walkingRoute(geo, at(400, 610), at(-20, 300));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->steps.size(), 2);
    EXPECT_EQ(back->steps[0].bearing / 30, 9);
    EXPECT_TRUE(back->steps[1].instruction.startsWith(QStringLiteral("左转进入西路")));

    // Both ends on one street: a single stretch along it.
    const auto along = walkingRoute(geo, at(100, 5), at(500, -5));
    ASSERT_TRUE(along);
    ASSERT_EQ(along->steps.size(), 1);
    EXPECT_NEAR(along->distance, 400, 2);

    // Identical ends still give one step of two points, with a distance of 0.
    const auto same = walkingRoute(geo, at(10, 10), at(10, 10));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->distance, 0);
    ASSERT_EQ(same->steps.size(), 1);
    EXPECT_EQ(same->steps[0].points.size(), 2);

    // A target 5 km north is beyond every street, so no route comes back.
    EXPECT_FALSE(walkingRoute(geo, at(0, 0), at(0, 5000)));
}

// For three node pairs, the route length must match `dijkstra` within 1 m, and the steps must join
// and be well formed.
TEST(MapGeography, CityWalksAreShortestPaths)
{
    const Geography& geo = SimClient::sharedCity()->geography();
    // Node pairs across the city: the route's length is the graph's shortest distance.
    const int count = int(geo.nodes.size());
    for (const auto& [from, to] : {std::pair{0, count - 1}, std::pair{count / 3, count / 2}, std::pair{17, count - 40}}) {
        const auto route = walkingRoute(geo, geo.nodes[from].pos, geo.nodes[to].pos);
        ASSERT_TRUE(route);
        EXPECT_NEAR(route->distance, dijkstra(geo, from, to), 1.0);
        double sum = 0;
        for (int k = 0; k < route->steps.size(); ++k) {
            const WalkingStep& s = route->steps[k];
            sum += s.distance;
            ASSERT_GE(s.points.size(), 2);
            EXPECT_GE(s.bearing, 0);
            EXPECT_LT(s.bearing, 360);
            if (k > 0) {
                // Steps join, and each later one starts with the turn from the way walked before.
                const QList<GeoPoint>& before = route->steps[k - 1].points;
                // Only longitude is compared where two consecutive steps meet.
                EXPECT_DOUBLE_EQ(s.points.first().lon, before.last().lon);
                // The expected turn word comes from the last segment of the previous step and the
                // first segment of this one.
                const QString turn = turnWord(bearingDegrees(before[before.size() - 2], before.last()),
                                              bearingDegrees(s.points[0], s.points[1]));
                EXPECT_TRUE(s.instruction.startsWith(turn + QStringLiteral("进入"))) << s.instruction.toStdString();
            }
        }
        // The tolerance of 1 m per step allows for rounding in each step's distance.
        EXPECT_NEAR(sum, route->distance, route->steps.size());
    }
}

TEST(MapTiles, TilesShowTheCityWhereItIs)
{
    auto city = SimClient::sharedCity();
    TileRenderer tiles(*city);
    const Geography& geo = city->geography();

    // A stop's sign is drawn where the tile maths put it, at each zoom that shows stops: a white
    // plate with a bus in the stop's colour, with nothing near the blue of the rider's own dot.
    const StationDot& station = geo.stations[geo.stations.size() / 2];
    // Colour distance is the sum of the absolute RGB differences (0–765); below 40 counts as the
    // same colour.
    const auto apart = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor stopColour(0x0c, 0x87, 0x6a);
    const QColor riderBlue(30, 115, 235);
    // Checks every zoom from 16 up to `TileRenderer::kMaxZoom`.
    for (int z = 16; z <= TileRenderer::kMaxZoom; ++z) {
        const auto [tx, ty] = textbookTile(station.pos.lon, station.pos.lat, z);
        const QImage image = tiles.render(z, tx, ty);
        const double n = std::pow(2.0, z);
        const double r = station.pos.lat * kPi / 180.0;
        // The station's global pixel position minus the tile's origin (tx × 256, ty × 256) gives
        // its pixel within the tile.
        const int px = int((station.pos.lon + 180.0) / 360.0 * n * 256) - tx * 256;
        const int py = int((1.0 - std::asinh(std::tan(r)) / kPi) / 2.0 * n * 256) - ty * 256;
        int ofTheStop = 0;
        int white = 0;
        // Starts at the largest possible distance, 765, so any sampled pixel lowers it.
        int nearestToTheRider = 3 * 255;
        // Samples a 9×9 window of 81 pixels; the clamp keeps reads inside 0–255 when the stop sits
        // near a tile edge.
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const QColor c = image.pixelColor(std::clamp(px + dx, 0, 255), std::clamp(py + dy, 0, 255));
                ofTheStop += apart(c, stopColour) < 40 ? 1 : 0;
                white += apart(c, Qt::white) < 40 ? 1 : 0;
                nearestToTheRider = std::min(nearestToTheRider, apart(c, riderBlue));
            }
        }
        EXPECT_GE(ofTheStop, 10) << "zoom " << z;
        EXPECT_GE(white, 6) << "zoom " << z;
        EXPECT_GT(nearestToTheRider, 120) << "zoom " << z;
    }

    // The first park is green in the middle, and far out to sea is plain land colour.
    const MapArea& park = geo.parks.first();
    const auto [parkX, parkY] = textbookTile(park.labelAt.lon, park.labelAt.lat, 13);
    QSet<QRgb> colours;
    const QImage parkTile = tiles.render(13, parkX, parkY);
    // Every fourth pixel is sampled in both directions, 64 × 64 = 4096 samples.
    for (int y = 0; y < 256; y += 4) {
        for (int x = 0; x < 256; x += 4)
            colours.insert(parkTile.pixel(x, y));
    }
    EXPECT_TRUE(colours.contains(qRgb(0xc6, 0xe3, 0xb0)));
    EXPECT_GT(colours.size(), 5);
    // Tile (900, 400) at zoom 10 lies far from the city, so the test requires its corners to share
    // one colour.
    const QImage far = tiles.render(10, 900, 400);
    EXPECT_EQ(far.pixel(0, 0), far.pixel(255, 255));

    // Cached: the second ask gives the same bytes without drawing again.
    const auto first = tiles.tile(15, mercator::tileX(geo.centre.lon, 15), mercator::tileY(geo.centre.lat, 15));
    // The count is recorded after the first request, so a second request for the same tile must
    // not add an entry.
    const int cached = tiles.cachedCount();
    const auto again = tiles.tile(15, mercator::tileX(geo.centre.lon, 15), mercator::tileY(geo.centre.lat, 15));
    EXPECT_EQ(first.png, again.png);
    EXPECT_EQ(first.etag, again.etag);
    EXPECT_EQ(tiles.cachedCount(), cached);
    EXPECT_TRUE(QImage::fromData(first.png, "PNG").size() == QSize(256, 256));
    // Zoom 20 is too deep, and at zoom 3 there are only columns 0–7, so both requests give empty
    // bytes.
    EXPECT_TRUE(tiles.tile(20, 0, 0).png.isEmpty());
    EXPECT_TRUE(tiles.tile(3, 8, 0).png.isEmpty());
}

TEST(MapTiles, TheMemoryCacheKeepsTheRecentTilesWithinItsSize)
{
    auto city = SimClient::sharedCity();
    // The second constructor argument, 16, is the cache bound the loop below checks against.
    TileRenderer tiles(*city, 16);
    const GeoPoint centre = city->geography().centre;
    const int x0 = mercator::tileX(centre.lon, 16) - 3;
    const int y0 = mercator::tileY(centre.lat, 16) - 3;
    const QByteArray first = tiles.tile(16, x0, y0).png;
    // k % 7 and k / 7 give 40 distinct tiles in a 7-wide block. `cachedCount` must never exceed 16
    // and must end at 10 or more, and tile (x0, y0), requested at k = 0, must come back
    // byte-identical.
    for (int k = 0; k < 40; ++k) {
        tiles.tile(16, x0 + k % 7, y0 + k / 7);
        EXPECT_LE(tiles.cachedCount(), 16);
    }
    EXPECT_GE(tiles.cachedCount(), 10);
    // Drawn again after it was dropped: the same bytes.
    EXPECT_EQ(tiles.tile(16, x0, y0).png, first);
}

// Pictures of the map, three by three tiles around the centre at a few zooms, for a person to
// look at (in the test's working folder, not in the documents).
TEST(MapTiles, PicturesOfTheCity)
{
    auto city = SimClient::sharedCity();
    TileRenderer tiles(*city);
    const Geography& geo = city->geography();
    const QString folder = QDir::current().filePath(QStringLiteral("map-tiles"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const GeoPoint river = geo.riverLine[geo.riverLine.size() / 2];
    // Each pair holds a zoom and the point the 3×3 block is centred on.
    for (const auto& [z, at] : {std::pair{12, geo.centre}, std::pair{14, river}, std::pair{15, geo.centre},
                                std::pair{17, geo.stations[geo.stations.size() / 2].pos}, std::pair{18, geo.centre}}) {
        const int cx = mercator::tileX(at.lon, z);
        const int cy = mercator::tileY(at.lat, z);
        QImage mosaic(3 * 256, 3 * 256, QImage::Format_RGB32);
        QPainter painter(&mosaic);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                painter.drawImage((dx + 1) * 256, (dy + 1) * 256, QImage::fromData(tiles.tile(z, cx + dx, cy + dy).png));
        }
        // Painting is finished before the mosaic is saved as `z<zoom>.png` in the `map-tiles`
        // folder.
        painter.end();
        EXPECT_TRUE(mosaic.save(QDir(folder).filePath(QStringLiteral("z%1.png").arg(z))));
    }
}

/*
 * Draws map tiles of the city's geography in Web Mercator tile coordinates and serves them as
 * cached PNGs. tile() looks in a least-recently-used cache under a mutex and otherwise calls
 * render. render paints land, water, buildings, streets, bus lines, stop signs and places that
 * fall within a padded view of the tile, then the labels of its zoom. Labels are laid out once per
 * zoom over the whole world plane by placeLabels, run through call_once in labels(). A label
 * crossing a tile edge is therefore drawn identically by every tile it touches. Collisions and
 * pointAlong serve that layout.
 */
#include "tools/citysim/TileRenderer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace citysim {

namespace mercator {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxLat = 85.05112878;
double worldSize(int z)
{
    // The world is 256 pixels square at zoom 0 and doubles with each zoom: 512 at zoom 1, 256 *
    // 2^16 at zoom 16.
    return 256.0 * std::ldexp(1.0, z);
}
}  // namespace

double worldX(double lon, int z)
{
    // Longitude maps linearly across the width: -180 gives 0, and lon 0 at zoom 0 gives 128.
    return (lon + 180.0) / 360.0 * worldSize(z);
}

double worldY(double lat, int z)
{
    // Clamping to the Web Mercator latitude limit keeps the world square and keeps tan and the
    // logarithm finite near the poles.
    const double r = std::clamp(lat, -kMaxLat, kMaxLat) * kPi / 180.0;
    return (1.0 - std::log(std::tan(r) + 1.0 / std::cos(r)) / kPi) / 2.0 * worldSize(z);
}

double lonAt(double x, int z)
{
    return x / worldSize(z) * 360.0 - 180.0;
}

double latAt(double y, int z)
{
    // The inverse of worldY: y 0 gives the top latitude limit, and half the world size gives
    // latitude 0.
    const double n = kPi * (1.0 - 2.0 * y / worldSize(z));
    return std::atan(std::sinh(n)) * 180.0 / kPi;
}

int tileX(double lon, int z)
{
    // Lon 180 lands exactly on the right edge, and the clamp keeps it in tile 2^z - 1.
    return std::clamp(int(std::floor(worldX(lon, z) / 256.0)), 0, (1 << z) - 1);
}

int tileY(double lat, int z)
{
    return std::clamp(int(std::floor(worldY(lat, z) / 256.0)), 0, (1 << z) - 1);
}
}  // namespace mercator

namespace {

// These values index kTextStyles, so the enum order and the table order must stay in step.
enum Style { kCityName, kDistrictName, kWaterName, kParkName, kStationName, kMainName, kStreetName, kPlaceName, kLaneName };

struct TextStyle {
    int px;
    QRgb colour;
    bool bold;
};

// Pixel size, ARGB colour and weight for each Style, in enum order.
constexpr TextStyle kTextStyles[] = {
    {30, 0xff404040, true},   // city
    {26, 0xff7d6e99, true},   // district
    {24, 0xff3b78b8, false},  // water
    {22, 0xff3a7a33, false},  // park
    {20, 0xff0b6e57, false},  // station, in its sign's colour
    {22, 0xff4a4a4a, false},  // main road
    {21, 0xff585858, false},  // street
    {20, 0xff6b5a48, false},  // place
    {19, 0xff6e6e6e, false},  // lane
};

struct RoadWidths {
    double main;
    double secondary;
    double lane;
    double casing;  // added on each side
};

RoadWidths roadWidths(int z)
{
    // Zooms outside 11 to 19 return all zeros, so no streets are drawn there. A zero width leaves
    // that kind out, and casings appear only from zoom 15.
    switch (z) {
    case 11: return {0.8, 0, 0, 0};
    case 12: return {1.5, 0, 0, 0};
    case 13: return {2.5, 1, 0, 0};
    case 14: return {4.5, 2, 0, 0};
    case 15: return {7, 4, 1.5, 1.2};
    case 16: return {12, 7, 3.5, 1.5};
    case 17: return {16, 11, 6, 1.8};
    case 18: return {26, 18, 11, 2};
    case 19: return {44, 30, 18, 2.5};
    default: return {0, 0, 0, 0};
    }
}

const QColor kCountry(0xe6, 0xeb, 0xdc);
const QColor kUrban(0xf0, 0xed, 0xe6);
const QColor kPark(0xc6, 0xe3, 0xb0);
const QColor kParkEdge(0xa9, 0xd1, 0x8e);
const QColor kBank(0xd2, 0xe8, 0xc2);
const QColor kWater(0xa0, 0xcb, 0xee);
const QColor kWaterEdge(0x86, 0xb8, 0xe3);
const QColor kMainLow(0xf2, 0xc8, 0x72);
const QColor kMainFill(0xfd, 0xe3, 0x9c);
const QColor kMainCasing(0xe0, 0xb0, 0x5c);
const QColor kStreetFill(0xff, 0xff, 0xff);
const QColor kStreetCasing(0xd3, 0xcc, 0xc0);
const QColor kStopSign(0x0c, 0x87, 0x6a);
const QColor kBuilding(0xe2, 0xdc, 0xd2);
const QColor kBuildingEdge(0xd2, 0xca, 0xbd);

QColor lineColour(LineKind kind)
{
    switch (kind) {
    // The colours are translucent so overlapping lines show through each other. Regular and any
    // unlisted kind fall back to blue.
    case LineKind::Express: return QColor(0xe6, 0x7e, 0x22, 150);
    case LineKind::Night: return QColor(0x8e, 0x44, 0xad, 150);
    case LineKind::Rapid: return QColor(0xe7, 0x4c, 0x3c, 150);
    case LineKind::Regular: break;
    }
    return QColor(0x3b, 0x82, 0xe0, 130);
}

QColor placeColour(const QString& category)
{
    static const QHash<QString, QRgb> colours{
        {QStringLiteral("学校"), 0xff8e6bbf},   {QStringLiteral("医院"), 0xffe0585b},
        {QStringLiteral("商场"), 0xffe69138},   {QStringLiteral("酒店"), 0xffc27ba0},
        {QStringLiteral("银行"), 0xff3d85c6},   {QStringLiteral("超市"), 0xff6aa84f},
        {QStringLiteral("餐饮"), 0xffe69138},   {QStringLiteral("住宅"), 0xff9a9a9a},
        {QStringLiteral("写字楼"), 0xff5b7a99}, {QStringLiteral("政府机构"), 0xffcc4125},
    };
    // Categories missing from the table are drawn grey.
    return QColor::fromRgba(colours.value(category, 0xff888888));
}

// Half the width of a stop's sign; its name sits beside it and other labels keep clear of it.
double stopSignHalf(int z)
{
    // The half-width is 12 pixels from zoom 18, 10 at 17 and 8 below.
    return z >= 18 ? 12 : z == 17 ? 10 : 8;
}

// A stop as the sign at its kerb: a white plate with a rim and a bus, front on, in the stop's
// colour. The rider's own place is a blue dot with a white ring and the app's station pin is
// red, so neither can be taken for a stop.
void drawStopSign(QPainter& painter, const QPointF& c, double half)
{
    const double rim = half * 0.2;
    // With half 10, the rim is 2 and the plate is inset by 1. The stroked edge then ends exactly
    // at c ± 10, the square placeLabels reserves for the sign.
    const QRectF plate(c.x() - half + rim / 2, c.y() - half + rim / 2, 2 * half - rim, 2 * half - rim);
    painter.setPen(QPen(kStopSign, rim));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(plate, half * 0.3, half * 0.3);

    const double w = half * 1.1;
    const double h = half * 1.05;
    // The body is lifted by 0.08 half so the wheels below it stay inside the plate.
    const QRectF body(c.x() - w / 2, c.y() - h / 2 - half * 0.08, w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kStopSign);
    painter.drawRoundedRect(body, w * 0.2, w * 0.2);
    // Wheels start 1 pixel inside the body, so they join it without a seam.
    painter.drawRect(QRectF(body.left() + w * 0.08, body.bottom() - 1, w * 0.24, h * 0.22));  // wheels
    painter.drawRect(QRectF(body.right() - w * 0.32, body.bottom() - 1, w * 0.24, h * 0.22));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(body.left() + w * 0.14, body.top() + h * 0.18, w * 0.72, h * 0.4));  // windscreen
}

bool drawnAsPlace(const MapPlace& p)
{
    // Places in these three categories get neither a dot nor a label.
    return p.category != QStringLiteral("公交站") && p.category != QStringLiteral("公园")
        && p.category != QStringLiteral("交通枢纽");
}

QFont labelFont(int style)
{
    // The same font is built both for measuring in placeLabels and for drawing in render, so the
    // measured widths match what is drawn.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(kTextStyles[style].px);
    font.setBold(kTextStyles[style].bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPointF world(const GeoPoint& p, int z)
{
    // These are world pixel coordinates at zoom z, not tile-local ones.
    return {mercator::worldX(p.lon, z), mercator::worldY(p.lat, z)};
}

// Places labels in order, dropping any that would overlap one placed before.
class Collisions {
public:
    // A box is tested only against boxes that share one of the 256-pixel grid cells it touches. If
    // it is accepted, it is registered in all of those cells, so a later box finds it from any of
    // them.
    bool tryAdd(const QRectF& box)
    {
        const int c0 = int(std::floor(box.left() / kCell));
        const int c1 = int(std::floor(box.right() / kCell));
        const int r0 = int(std::floor(box.top() / kCell));
        const int r1 = int(std::floor(box.bottom() / kCell));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                for (int k : _cells.value(key(c, r))) {
                    if (_boxes[k].intersects(box))
                        return false;
                }
            }
        }
        _boxes.append(box);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c)
                _cells[key(c, r)].append(int(_boxes.size()) - 1);
        }
        return true;
    }

private:
    static constexpr double kCell = 256;
    // The column goes in the high 32 bits and the row in the low 32, so each non-negative pair
    // gets its own key.
    static qint64 key(int c, int r) { return (qint64(c) << 32) ^ quint32(r); }
    QList<QRectF> _boxes;
    QHash<qint64, QList<int>> _cells;
};

// The point `s` pixels along a polyline whose cumulative lengths are `at`.
QPointF pointAlong(const QList<QPointF>& line, const QList<double>& at, double s)
{
    const auto it = std::upper_bound(at.begin(), at.end(), s);
    // The line needs at least two points. Clamping k to [0, size-2] makes an s before the start or
    // past the end extrapolate along the first or last segment. Points (0,0), (10,0), (10,10) with
    // at {0, 10, 20} and s = 15 give k = 1, f = 0.5 and the point (10,5).
    const qsizetype k = std::clamp<qsizetype>(it - at.begin() - 1, 0, line.size() - 2);
    const double span = at[k + 1] - at[k];
    // A zero-length segment returns its start point instead of dividing by zero.
    const double f = span > 0 ? (s - at[k]) / span : 0;
    return line[k] + (line[k + 1] - line[k]) * f;
}

}  // namespace

// The capacity is never below 16, whatever is passed in.
TileRenderer::TileRenderer(const City& city, int cachedTiles) : _city(city), _capacity(std::max(16, cachedTiles))
{
}

TileRenderer::~TileRenderer() = default;

bool TileRenderer::validTile(int z, int x, int y)
{
    // x and y must both lie in 0 to 2^z - 1.
    return z >= kMinZoom && z <= kMaxZoom && x >= 0 && y >= 0 && x < (1 << z) && y < (1 << z);
}

int TileRenderer::cachedCount() const
{
    std::lock_guard lock(_mutex);
    return int(_cache.size());
}

TileRenderer::Tile TileRenderer::tile(int z, int x, int y) const
{
    if (!validTile(z, x, y))
        return {};
    // z, x and y are packed into 16, 24 and 24 bits of one key, which stays unique while x and y
    // are below 2^24.
    const quint64 key = (quint64(z) << 48) | (quint64(x) << 24) | quint64(y);
    {
        std::lock_guard lock(_mutex);
        auto it = _cache.find(key);
        if (it != _cache.end()) {
            // Every touch takes a fresh clock value, so ages are unique and a larger value means
            // more recently used.
            it->used = ++_clock;
            return it->tile;
        }
    }
    // Drawn outside the lock: two threads may draw the same tile once each, never wrongly.
    Tile made;
    QBuffer buffer(&made.png);
    buffer.open(QIODevice::WriteOnly);
    render(z, x, y).save(&buffer, "PNG");
    // The ETag is the first 20 hex digits of the PNG's SHA-1, in quotes. Identical bytes give the
    // same tag, even when a tile is redrawn after eviction.
    made.etag = '"' + QCryptographicHash::hash(made.png, QCryptographicHash::Sha1).toHex().left(20) + '"';

    std::lock_guard lock(_mutex);
    if (_cache.size() >= _capacity) {
        // Drop the least recently used tenth.
        QList<quint64> ages;
        for (const Cached& c : std::as_const(_cache))
            ages.append(c.used);
        // nth_element puts the age of rank size/10 at that index. Removing every age at or below
        // it drops size/10 + 1 entries: 2 of 16, or 11 of 100.
        std::nth_element(ages.begin(), ages.begin() + ages.size() / 10, ages.end());
        const quint64 cut = ages[ages.size() / 10];
        _cache.removeIf([cut](const auto& entry) { return entry.value().used <= cut; });
    }
    // If another thread stored the same key meanwhile, its equal copy is replaced.
    _cache.insert(key, {made, ++_clock});
    return made;
}

const QList<TileRenderer::Label>& TileRenderer::labels(int z) const
{
    // There is one layout slot per zoom. call_once runs placeLabels a single time even when
    // several threads render tiles of that zoom; other callers wait and then read the finished
    // list.
    Layout& layout = _layouts[size_t(std::clamp(z, 0, kMaxZoom))];
    std::call_once(layout.once, [&] { placeLabels(z, layout.labels); });
    return layout.labels;
}

void TileRenderer::placeLabels(int z, QList<Label>& out) const
{
    // The order of the steps below is the priority, because whatever reaches taken first wins.
    // Stop signs come first, then area and station names, then streets, then places.
    const Geography& map = geo();
    Collisions taken;
    auto point = [&](int style, const QString& text, QPointF centre) {
        const QFontMetricsF fm(labelFont(style));
        const double w = fm.horizontalAdvance(text);
        const double h = kTextStyles[style].px * 1.2;
        // The box adds 3 pixels of padding on each side and is 1.2 times the pixel size tall.
        // Empty text is rejected before tryAdd, so it reserves nothing.
        const QRectF box(centre.x() - w / 2 - 3, centre.y() - h / 2, w + 6, h);
        if (text.isEmpty() || !taken.tryAdd(box))
            return false;
        out.append({style, {{text, centre}}, box});
        return true;
    };
    // Upright characters one after another along a line, read left to right or top to bottom.
    auto along = [&](int style, const QString& text, const QList<QPointF>& line, double spacing, double gap) {
        if (line.size() < 2 || text.isEmpty())
            return;
        QList<double> at{0};
        for (qsizetype k = 1; k < line.size(); ++k)
            at.append(at.last() + std::hypot(line[k].x() - line[k - 1].x(), line[k].y() - line[k - 1].y()));
        const double total = at.last();
        // Characters are step apart. At 22 px and a gap of 1.08, a four-character name needs 95.04
        // px, and the line must be at least 118.8 px long.
        const double step = kTextStyles[style].px * gap;
        const double length = text.size() * step;
        if (total < length + step)
            return;
        // There is one copy per spacing pixels, each centred in its share. A 2000-pixel road at
        // spacing 700 gets 2 copies, centred at 500 and 1500.
        const int count = std::max(1, int(total / spacing));
        for (int n = 0; n < count; ++n) {
            const double mid = (n + 0.5) * total / count;
            const double s0 = mid - length / 2;
            const QPointF first = pointAlong(line, at, s0);
            const QPointF last = pointAlong(line, at, s0 + length);
            const QPointF d = last - first;
            // Skipped when the straight distance between the first and last character is under 85%
            // of the text's length.
            if (std::hypot(d.x(), d.y()) < length * 0.85)
                continue;  // too bent here
            // The dominant axis decides direction: a run going left, or up, is laid out backwards,
            // so on screen the text reads left to right or top to bottom.
            const bool reverse = std::abs(d.x()) >= std::abs(d.y()) ? d.x() < 0 : d.y() < 0;
            Label label;
            label.style = style;
            const double half = kTextStyles[style].px * 0.6;
            for (qsizetype k = 0; k < text.size(); ++k) {
                const qsizetype c = reverse ? text.size() - 1 - k : k;
                const QPointF p = pointAlong(line, at, s0 + (double(k) + 0.5) * step);
                label.glyphs.append({text.mid(c, 1), p});
                // Each character gets a square 1.2 times the pixel size across. Their union is the
                // label's box, so the whole copy is kept or dropped together.
                label.box |= QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half);
            }
            if (taken.tryAdd(label.box))
                out.append(label);
        }
    };
    auto worldLine = [&](const QList<GeoPoint>& points) {
        QList<QPointF> line;
        for (const GeoPoint& p : points)
            line.append(world(p, z));
        return line;
    };

    // Stop signs stay clear of every label.
    if (z >= 16) {
        const double r = stopSignHalf(z);
        for (const StationDot& s : map.stations) {
            const QPointF p = world(s.pos, z);
            // Sign squares are reserved before any text, so no label may cover a stop.
            taken.tryAdd(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r));
        }
    }
    // Each label kind has its own zoom range: the city name 8 to 11, districts 12 to 14, the river
    // from 13, parks from 15, lakes from 16, station names from 17, places from 18.
    if (z >= 8 && z <= 11)
        point(kCityName, map.cityName, world(map.centre, z));
    if (z >= 12 && z <= 14) {
        for (const District& d : map.districts)
            point(kDistrictName, d.name, world(d.labelAt, z));
    }
    if (z >= 13)
        along(kWaterName, map.river.name, worldLine(map.riverLine), 1100, 1.6);
    if (z >= 16) {
        for (const MapArea& lake : map.lakes)
            point(kWaterName, lake.name, world(lake.labelAt, z));
    }
    if (z >= 15) {
        for (const MapArea& park : map.parks)
            point(kParkName, park.name, world(park.labelAt, z));
    }
    if (z >= 17) {
        const double r = stopSignHalf(z);
        const QFontMetricsF fm(labelFont(kStationName));
        for (const StationDot& s : map.stations) {
            const QPointF p = world(s.pos, z);
            // The text box's left edge sits r + 3 pixels right of the stop, 3 pixels clear of the
            // sign's reserved square.
            point(kStationName, s.name, {p.x() + r + 6 + fm.horizontalAdvance(s.name) / 2, p.y()});
        }
    }
    // Each entry gives a street kind, its label style, its first zoom and its repeat spacing.
    // Mains are laid out before secondaries and lanes, so their names win at crossings.
    for (const auto& [kind, style, from, spacing] :
         {std::tuple{StreetKind::Main, kMainName, 15, 700.0}, std::tuple{StreetKind::Secondary, kStreetName, 16, 760.0},
          std::tuple{StreetKind::Lane, kLaneName, 18, 600.0}}) {
        if (z < from)
            continue;
        for (const Street& street : map.streets) {
            if (street.kind != kind)
                continue;
            for (const QList<int>& piece : street.pieces) {
                QList<GeoPoint> points;
                for (int n : piece)
                    points.append(map.nodes[n].pos);
                // Each piece of a street is labelled on its own, with its own copies.
                along(style, street.name, worldLine(points), spacing, 1.08);
            }
        }
    }
    if (z >= 18) {
        const QFontMetricsF fm(labelFont(kPlaceName));
        for (const MapPlace& place : map.places) {
            if (!drawnAsPlace(place))
                continue;
            const QPointF p = world(place.pos, z);
            // The text box's left edge sits 9 pixels right of the place, clear of its 6-pixel dot.
            point(kPlaceName, place.name, {p.x() + 12 + fm.horizontalAdvance(place.name) / 2, p.y()});
        }
    }
}

QImage TileRenderer::render(int z, int x, int y) const
{
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    // Invalid and off-map tiles come back as this plain country-coloured image rather than a null
    // one.
    image.fill(kCountry);
    if (!validTile(z, x, y))
        return image;
    const Geography& map = geo();
    const double ox = double(x) * kTileSize;
    const double oy = double(y) * kTileSize;
    constexpr double kPad = 64;  // wide roads and labels reach in from beyond the edge
    // Larger y is further south, so the padded bottom edge gives the lower latitude; the view is
    // the tile widened by 64 pixels on each side.
    const GeoBounds view{mercator::lonAt(ox - kPad, z), mercator::latAt(oy + kTileSize + kPad, z),
                         mercator::lonAt(ox + kTileSize + kPad, z), mercator::latAt(oy - kPad, z)};
    if (!view.intersects(map.bounds))
        return image;

    // Converts to pixels relative to this tile's top-left corner.
    auto local = [&](const GeoPoint& p) { return QPointF(mercator::worldX(p.lon, z) - ox, mercator::worldY(p.lat, z) - oy); };
    auto polygon = [&](const QList<GeoPoint>& points) {
        QPainterPath path;
        for (qsizetype k = 0; k < points.size(); ++k) {
            if (k == 0)
                path.moveTo(local(points[k]));
            else
                path.lineTo(local(points[k]));
        }
        path.closeSubpath();
        return path;
    };

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Land, water and parks.
    if (map.urban.bounds.intersects(view))
        painter.fillPath(polygon(map.urban.outline), kUrban);
    // River banks are drawn only from zoom 13.
    if (map.riverBanks.bounds.intersects(view) && z >= 13)
        painter.fillPath(polygon(map.riverBanks.outline), kBank);
    for (const MapArea& park : map.parks) {
        if (!park.bounds.intersects(view))
            continue;
        const QPainterPath path = polygon(park.outline);
        painter.fillPath(path, kPark);
        if (z >= 15)
            painter.strokePath(path, QPen(kParkEdge, 1.5));
    }
    if (map.river.bounds.intersects(view)) {
        painter.fillPath(polygon(map.river.outline), kWater);
        // Up to zoom 13 the river's centre line is also stroked, 1.5 px up to zoom 10 and 3 px at
        // 11 to 13, so the river shows as a line. Above that, the outline gets a thin edge
        // instead.
        if (z <= 13) {
            QPainterPath line;
            for (qsizetype k = 0; k < map.riverLine.size(); ++k) {
                if (k == 0)
                    line.moveTo(local(map.riverLine[k]));
                else
                    line.lineTo(local(map.riverLine[k]));
            }
            painter.strokePath(line, QPen(kWater, z <= 10 ? 1.5 : 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            painter.strokePath(polygon(map.river.outline), QPen(kWaterEdge, 1));
        }
    }
    for (const MapArea& lake : map.lakes) {
        if (!lake.bounds.intersects(view))
            continue;
        const QPainterPath path = polygon(lake.outline);
        painter.fillPath(path, kWater);
        if (z >= 15)
            painter.strokePath(path, QPen(kWaterEdge, 1));
    }

    if (z >= 16) {
        // All buildings go into one path, so they are filled and edged in a single call each.
        QPainterPath blocks;
        for (const MapArea& b : map.buildings) {
            if (b.bounds.intersects(view))
                blocks.addPath(polygon(b.outline));
        }
        painter.fillPath(blocks, kBuilding);
        if (z >= 17)
            painter.strokePath(blocks, QPen(kBuildingEdge, 1));
    }

    // Streets: every casing under every fill, so crossings stay open.
    const RoadWidths widths = roadWidths(z);
    QPainterPath roads[3];
    for (const Street& street : map.streets) {
        if (!street.bounds.intersects(view))
            continue;
        // Out of the city's zooms, the lesser main roads look like streets.
        const int kind = z <= 14 && street.kind == StreetKind::Main && !street.arterial ? 1 : int(street.kind);
        // Kinds with zero width at this zoom are left out.
        if ((kind == 0 && widths.main <= 0) || (kind == 1 && widths.secondary <= 0) || (kind == 2 && widths.lane <= 0))
            continue;
        // At zoom 13 and below, only arterial streets are drawn.
        if (z <= 13 && !street.arterial)
            continue;
        for (const QList<int>& piece : street.pieces) {
            roads[kind].moveTo(local(map.nodes[piece.first()].pos));
            for (qsizetype k = 1; k < piece.size(); ++k)
                roads[kind].lineTo(local(map.nodes[piece[k]].pos));
        }
    }
    const double width[3] = {widths.main, widths.secondary, widths.lane};
    auto pen = [](const QColor& c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); };
    // Casings go from lanes up to mains, then fills in the same order. No casing lies over a fill,
    // and mains lie on top where streets meet.
    if (widths.casing > 0) {
        for (int kind = 2; kind >= 0; --kind) {
            if (width[kind] > 0)
                painter.strokePath(roads[kind], pen(kind == 0 ? kMainCasing : kStreetCasing, width[kind] + 2 * widths.casing));
        }
    }
    for (int kind = 2; kind >= 0; --kind) {
        if (width[kind] <= 0)
            continue;
        // The main-road fill turns paler from zoom 15.
        const QColor fill = kind == 0 ? (z >= 15 ? kMainFill : kMainLow) : kStreetFill;
        painter.strokePath(roads[kind], pen(fill, width[kind]));
    }

    // Bus lines and stations.
    if (z >= 16) {
        // Bus lines are 4 pixels wide at 16, 5 at 17 and 7 from 18.
        const double w = z >= 18 ? 7 : z == 17 ? 5 : 4;
        for (const LinePath& line : map.linePaths) {
            if (!line.bounds.intersects(view))
                continue;
            QPainterPath path;
            path.moveTo(local(line.points.first()));
            for (qsizetype k = 1; k < line.points.size(); ++k)
                path.lineTo(local(line.points[k]));
            painter.strokePath(path, pen(lineColour(line.kind), w));
        }
        for (const StationDot& s : map.stations) {
            // The padded view lets a sign near an edge be drawn by both tiles it overlaps.
            if (view.contains(s.pos))
                drawStopSign(painter, local(s.pos), stopSignHalf(z));
        }
    }
    if (z >= 18) {
        painter.setPen(QPen(Qt::white, 2));
        for (const MapPlace& place : map.places) {
            if (drawnAsPlace(place) && view.contains(place.pos)) {
                painter.setBrush(placeColour(place.category));
                painter.drawEllipse(local(place.pos), 6, 6);
            }
        }
    }

    // Labels that reach into this tile.
    const QRectF tileBox(ox, oy, kTileSize, kTileSize);
    // Labels are stored in world coordinates; only those whose box meets this tile are drawn.
    for (const Label& label : labels(z)) {
        if (!label.box.intersects(tileBox))
            continue;
        const QFont font = labelFont(label.style);
        const QFontMetricsF fm(font);
        QPainterPath text;
        for (const Glyph& g : label.glyphs) {
            const double w = fm.horizontalAdvance(g.text);
            // Each character is centred horizontally on its point and lowered by half of ascent
            // minus descent, so it is centred vertically too.
            text.addText(QPointF(g.centre.x() - ox - w / 2, g.centre.y() - oy + (fm.ascent() - fm.descent()) / 2), font,
                         g.text);
        }
        // A 4-pixel, nearly opaque white halo is stroked before the fill, so text stays readable
        // over roads and lines.
        painter.strokePath(text, QPen(QColor(255, 255, 255, 230), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(text, QColor::fromRgba(kTextStyles[label.style].colour));
    }
    return image;
}

}  // namespace citysim

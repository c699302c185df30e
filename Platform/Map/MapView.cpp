/*
 * The map: a camera (centre and fractional zoom) that decides which tiles are requested and where
 * pins, lines and the user's dot land. Pans, taps, the wheel and keys all change the camera
 * through applyCamera, either directly or through animateCamera. Each change sits between
 * beginMove and endMove, so a run of nested changes ends in a single queued regionDidChange.
 * Drawing puts the tiles down first. With few pins and no lines, the pin layer then draws the pins
 * straight on; otherwise lines, dot and pins go into a cached image larger than the view, copied
 * block by block until zoom, lines or pin state change. Pins are AnnotationViews inside a
 * MapPinLayer, placed again on each camera change and pooled by reuse identifier.
 */
#include "Platform/Map/MapView.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "Platform/Map/CalloutView.h"
#include "Platform/Map/MapLocationService.h"
#include "Platform/Map/Mercator.h"
#include "Platform/Map/TileSources.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/detail/ViewAnimator.h"

namespace {

// A vertical delta of 30 points adds half a level; 120 points adds two.
constexpr double kWheelPointsPerLevel = 60;  // two notches of the wheel zoom one level
// The wheel counts as resting after this long with no further event, and settleWheelZoom then
// runs.
constexpr int kWheelSettleMs = 250;
// Two taps closer than this many milliseconds can form a double tap.
constexpr double kDoubleTapMs = 350;
// How many coarser levels are tried for a missing tile, both when asking for tiles and when
// drawing them.
constexpr int kAncestorLevels = 6;
// Pins within this many points outside the view count as near, so they get their drop animation as
// they come in.
constexpr double kPinMargin = 60;
constexpr int kLayerBlock = 32;       // device pixels
// usesContentLayer compares the pin count against this.
constexpr qsizetype kLayerPins = 16;  // from this many pins on, they go into the map's layer  // pins this far outside
                                      // still get placed (their callouts reach in)

double roundToPixel(double v)
{
    // Rounds to the device pixel grid: at scale 2, 10.3 becomes 10.5.
    const double s = Screen::scale();
    return std::round(v * s) / s;
}

// The maps alive now, for the kit's location service (main thread only).
std::vector<MapView*>& liveMaps()
{
    // The constructor adds each map and the destructor removes it, so the list holds only maps
    // that still exist.
    static std::vector<MapView*> maps;
    return maps;
}

// Calls `run` with each run of marked blocks (kLayerBlock device pixels square, row by row)
// within `area`, cut to it.
template <typename Run>
void forEachBlockRun(const std::vector<char>& blocks, int columns, const QRect& area, Run run)
{
    // With no columns or an empty area there is nothing to visit.
    if (columns <= 0 || area.isEmpty())
        return;
    // The block vector holds columns × rows entries, as renderContentLayer builds it.
    const int rows = int(blocks.size()) / columns;
    // Starts at the block row holding the area's top and stops at the first row that begins below
    // the area.
    for (int y = std::max(0, area.top() / kLayerBlock); y < rows && y * kLayerBlock <= area.bottom(); ++y) {
        for (int x = std::max(0, area.left() / kLayerBlock); x < columns && x * kLayerBlock <= area.right();) {
            if (!blocks[size_t(y) * size_t(columns) + size_t(x)]) {
                ++x;
                continue;
            }
            // Consecutive marked blocks are joined into one run: marks at x = 2, 3 and 4 give a
            // single rectangle 96 pixels wide starting at pixel 64.
            int end = x + 1;
            while (end < columns && end * kLayerBlock <= area.right()
                   && blocks[size_t(y) * size_t(columns) + size_t(end)])
                ++end;
            // Cut to the area, so a last block that reaches past the image edge is trimmed.
            run(QRect(x * kLayerBlock, y * kLayerBlock, (end - x) * kLayerBlock, kLayerBlock).intersected(area));
            x = end;
        }
    }
}

GeoCoordinate normalised(GeoCoordinate c)
{
    // Latitude is clamped to the projection's limit, and longitude is wrapped by remainder into
    // −180..180, so 190 becomes −170.
    c.latitude = std::clamp(c.latitude, -Mercator::kMaxLatitude, Mercator::kMaxLatitude);
    if (std::isfinite(c.longitude))
        c.longitude = std::remainder(c.longitude, 360.0);
    return c;
}

}  // namespace

// Holds the pins. Drawn in the map's own pass, all pins at once; it takes no touch of its own,
// so a touch between pins reaches the map.
class MapPinLayer : public View {
public:
    // The map's own draw pass draws this layer, through drawContent below.
    explicit MapPinLayer(MapView* map) : _map(map) { setDrawnBySuperview(true); }

    // Of the pins that draw under the point, the one whose mark is nearest to it, not the one
    // on top: where pins crowd, one pin's name lies over another's marker, and the rider who
    // taps that marker means its station. Equally near, the pin drawn on top wins.
    View* hitTest(const QPointF& point) override
    {
        // The same refusals a hidden or disabled view gets; an alpha of at most 0.01 counts as
        // invisible.
        if (isHidden() || alpha() <= 0.01 || !isUserInteractionEnabled() || !pointInside(point))
            return nullptr;
        View* best = nullptr;
        double bestDistance = 0;
        const QList<View*>& pins = subviews();
        // Walks back to front: the pin drawn on top is seen first and keeps a tie, because only a
        // strictly nearer pin replaces it.
        for (auto it = pins.crbegin(); it != pins.crend(); ++it) {
            auto* pin = qobject_cast<AnnotationView*>(*it);
            if (!pin)
                continue;
            const QPointF inPin = convertPointToView(point, pin);
            View* hit = pin->hitTest(inPin);
            if (!hit)
                continue;
            // The distance is measured in the pin's own points, from the centre of its mark
            // rectangle.
            const QPointF fromMark = inPin - pin->markRect().center();
            const double distance = std::hypot(fromMark.x(), fromMark.y());
            if (!best || distance < bestDistance) {
                best = hit;
                bestDistance = distance;
            }
        }
        return best;
    }

protected:
    void drawContent(QPainter& painter) override
    {
        // When the content layer is in use, drawContentLayer already puts the pins into it;
        // drawing them here as well would draw them twice.
        if (!_map->usesContentLayer())
            _map->drawAnnotations(painter, bounds());
    }

private:
    MapView* _map;
};

MapView::MapView(const QRectF& frame, std::shared_ptr<TileSources> sources, HttpClient* tileClient)
    : View(frame), _tiles(std::make_unique<TileLoader>(std::move(sources), tileClient))
{
    // Registered so that deliverUserLocation reaches this map.
    liveMaps().push_back(this);
    setClipsToBounds(true);
    // No background: the tiles (or the empty grid) cover every point, and a full fill a frame costs.
    _tiles->onTileReady = [this](const TileId& tile) {
        // A failed tile changes which coarser tiles are wanted, so the wanted set is worked out
        // again.
        if (_tiles->hasFailed(tile))
            updateWantedTiles();
        setNeedsDisplay();
    };
    auto* pan = new PanGestureRecognizer();
    pan->addTarget(this, &MapView::handlePan);
    addGestureRecognizer(pan);
    auto* tap = new TapGestureRecognizer();
    tap->addTarget(this, &MapView::handleTap);
    addGestureRecognizer(tap);
    _annotationLayer = new MapPinLayer(this);
    _annotationLayer->setFrame(bounds());
    addSubview(_annotationLayer);
    _callout = new CalloutView(this);
    addSubview(_callout);
    // Each wheel event restarts this timer; its timeout closes the move that the first wheel event
    // opened.
    _wheelSettle = new QTimer(this);
    _wheelSettle->setSingleShot(true);
    _wheelSettle->setInterval(kWheelSettleMs);
    connect(_wheelSettle, &QTimer::timeout, this, [this] {
        if (_wheelMoving) {
            _wheelMoving = false;
            settleWheelZoom();
            endMove();
        }
    });
}

MapView::~MapView()
{
    // Removed first, so location updates no longer reach this map.
    std::erase(liveMaps(), this);
    // Bumping the id makes the animation's step and done callbacks ignore this map, so stopping it
    // below does not run done's endMove during destruction.
    ++_animationId;
    if (_animation)
        _animation->stop();
}

// ---------------------------------------------------------------- camera

QPointF MapView::centerWorld() const
{
    // The camera centre in world points at the current zoom.
    return Mercator::worldPoint(_center, _zoom);
}

QPointF MapView::worldToView(const QPointF& world) const
{
    // The world centre lands at the view's middle: a world point 50 to the right of the centre
    // shows at width/2 + 50.
    return world - centerWorld() + QPointF(width() / 2, height() / 2);
}

QPointF MapView::convertCoordinateToPoint(const GeoCoordinate& coordinate, const View* toView) const
{
    const QPointF p = worldToView(Mercator::worldPoint(coordinate, _zoom));
    // A null toView means the map's own coordinates.
    return toView ? convertPointToView(p, toView) : p;
}

GeoCoordinate MapView::convertPointToCoordinate(const QPointF& point, const View* fromView) const
{
    const QPointF p = fromView ? convertPointFromView(point, fromView) : point;
    // The inverse of worldToView, mapped back to a coordinate at the current zoom.
    return Mercator::coordinateAt(centerWorld() + p - QPointF(width() / 2, height() / 2), _zoom);
}

void MapView::applyCamera(const GeoCoordinate& center, double zoom)
{
    // An invalid centre or a non-finite zoom leaves the camera unchanged.
    if (!center.isValid() || !std::isfinite(zoom))
        return;
    _center = normalised(center);
    _zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Every camera change places the pins again, asks for tiles and redraws.
    cameraChanged();
}

void MapView::cameraChanged()
{
    placeAnnotationViews();
    updateWantedTiles();
    setNeedsDisplay();
}

void MapView::setCenterCoordinate(const GeoCoordinate& center, bool animated)
{
    if (!center.isValid())
        return;
    // The move is opened before stopAnimation, whose endMove releases only the old animation's
    // level, so the move stays open through this change.
    beginMove(animated);
    stopAnimation();
    // A 0.35 s glide that keeps the current zoom.
    if (animated)
        animateCamera(center, _zoom, 0.35, nullptr);
    else
        applyCamera(center, _zoom);
    // When animated, the move stays open on the animation's own level until its done callback
    // runs.
    endMove();
}

void MapView::setZoomLevel(double zoom, bool animated)
{
    zoomAt(zoom, QPointF(width() / 2, height() / 2), animated);
}

void MapView::zoomAt(double zoom, const QPointF& viewPoint, bool animated)
{
    if (!std::isfinite(zoom))
        return;
    // Clamped before anchoring, so the anchor maths uses the zoom that is actually reached.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    beginMove(animated);
    stopAnimation();
    // The coordinate now under viewPoint; it is kept under that same point at the new zoom.
    const GeoCoordinate anchor = convertPointToCoordinate(viewPoint);
    if (animated) {
        const QPointF offset = viewPoint - QPointF(width() / 2, height() / 2);
        const std::pair<GeoCoordinate, QPointF> anchored{anchor, offset};
        // The centre passed here is unused, because on the anchored path each step works out the
        // centre from the anchor.
        animateCamera(GeoCoordinate(), zoom, 0.3, &anchored);
    } else {
        // Centre world = anchor's world point minus the offset of viewPoint from the view's
        // middle: a point 100 right of the middle puts the centre 100 left of the anchor.
        const QPointF world = Mercator::worldPoint(anchor, zoom) - (viewPoint - QPointF(width() / 2, height() / 2));
        applyCamera(Mercator::coordinateAt(world, zoom), zoom);
    }
    endMove();
}

void MapView::animateCamera(const GeoCoordinate& center, double zoom, double duration,
                            const std::pair<GeoCoordinate, QPointF>* anchor)
{
    // Each animation holds one move level, which its done callback or stopAnimation releases.
    beginMove(true);
    // Any later animation or stop bumps the id, which turns this animation's callbacks into
    // no-ops.
    const int id = ++_animationId;
    _animating = true;
    // The glide is interpolated at zoom 0, so the centre moves in a straight line in world space
    // whatever the change of zoom.
    const QPointF from = Mercator::worldPoint(_center, 0);
    // On the anchored path, from and to are equal and unused; the centre comes from the anchor
    // instead.
    const QPointF to = anchor ? from : Mercator::worldPoint(center, 0);
    const double fromZoom = _zoom;
    const bool anchored = anchor != nullptr;
    const GeoCoordinate anchorCoordinate = anchor ? anchor->first : GeoCoordinate();
    const QPointF anchorOffset = anchor ? anchor->second : QPointF();
    QPointer<MapView> self(this);
    auto step = [self, id, from, to, fromZoom, zoom, anchored, anchorCoordinate, anchorOffset](double t) {
        if (!self || self->_animationId != id)
            return;
        // Zoom moves linearly with t, from fromZoom at t = 0 to the target at t = 1.
        const double z = fromZoom + (zoom - fromZoom) * t;
        if (anchored) {
            // zoomAt's anchor formula at the zoom of this step, which keeps the anchor fixed under
            // its point throughout.
            const QPointF world = Mercator::worldPoint(anchorCoordinate, z) - anchorOffset;
            self->applyCamera(Mercator::coordinateAt(world, z), z);
        } else {
            self->applyCamera(Mercator::coordinateAt(from + (to - from) * t, 0), z);
        }
    };
    auto done = [self, id]() {
        // If stopAnimation already ran, it released the move, so done must not release it a second
        // time.
        if (!self || self->_animationId != id || !self->_animating)
            return;
        self->_animating = false;
        self->_animation = nullptr;
        self->endMove();
    };
    QAbstractAnimation* animation = ViewAnimator::run(this, duration, AnimationCurve::EaseOut, step, done);
    // If done already ran inside run, or another animation replaced this one, the returned pointer
    // is not kept.
    if (_animating && _animationId == id)
        _animation = animation;
}

void MapView::stopAnimation()
{
    // With nothing running, no move is released, which keeps the depth balanced.
    if (!_animating)
        return;
    _animating = false;
    // The closures go stale before the stop, so a done fired by stopping does nothing.
    ++_animationId;
    if (QAbstractAnimation* a = _animation) {
        _animation = nullptr;
        a->stop();
        // The animation object is freed later rather than at once.
        a->deleteLater();
    }
    // Releases the move level the animation held.
    endMove();
}

// ---------------------------------------------------------------- moves

void MapView::beginMove(bool animated)
{
    // The depth counts nested moves; only the outermost one tells the delegate the region will
    // change.
    ++_moveDepth;
    if (_moveStarted)
        return;
    _moveStarted = true;
    // The first move's animated flag is the one regionDidChange reports.
    _moveAnimated = animated;
    if (auto* d = _delegate.get())
        d->regionWillChangeAnimated(this, animated);
}

void MapView::endMove()
{
    // The depth never drops below zero, even on an unmatched endMove.
    if (_moveDepth > 0)
        --_moveDepth;
    if (_moveDepth == 0)
        postRegionDidChange();
}

void MapView::postRegionDidChange()
{
    // At most one report is queued at a time.
    if (_regionPending)
        return;
    _regionPending = true;
    QPointer<MapView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            self->_regionPending = false;
            // A move that began before the queued call ran defers the report to its own end; a
            // move already reported gives no second report.
            if (self->_moveDepth > 0 || !self->_moveStarted)
                return;
            // Cleared so the next move sends willChange again.
            self->_moveStarted = false;
            if (auto* d = self->_delegate.get())
                d->regionDidChangeAnimated(self, self->_moveAnimated);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- gestures

void MapView::handlePan(GestureRecognizer* recognizer)
{
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    switch (recognizer->state()) {
    case GestureRecognizer::State::Began:
        beginMove(true);
        stopAnimation();
        // The centre at translation t is this start minus t: a finger dragged 50 points right
        // moves the centre 50 points left, and the map follows the finger.
        _panStartWorld = centerWorld() + pan->translationInView(this);
        break;
    case GestureRecognizer::State::Changed:
        applyCamera(Mercator::coordinateAt(_panStartWorld - pan->translationInView(this), _zoom), _zoom);
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        const QPointF v = pan->velocityInView(this);
        // Above 150 points per second the map glides on; slower lifts just stop.
        if (std::hypot(v.x(), v.y()) > 150) {
            // The glide: the map runs on for a third of a second's worth of the finger's speed.
            const QPointF target = centerWorld() - v * 0.3;
            // The glide holds its own move level, so the endMove below releases only the pan's
            // level and the move ends with the glide.
            animateCamera(Mercator::coordinateAt(target, _zoom), _zoom, 0.5, nullptr);
        }
        endMove();
        break;
    }
    default: break;
    }
}

void MapView::handleTap(GestureRecognizer* recognizer)
{
    const QPointF p = recognizer->locationInView(this);
    // A second tap within 350 ms and less than 40 points from the first counts as a double tap.
    if (_lastTap.isValid() && _lastTap.elapsed() < kDoubleTapMs && (p - _lastTapPoint).manhattanLength() < 40) {
        // Cleared so that a third tap starts fresh rather than forming another double tap.
        _lastTap.invalidate();
        // Zooms to the next whole level: 3.4 gives 4, and 3.0 or 2.9999999 also gives 4, thanks to
        // the epsilon.
        zoomAt(std::floor(_zoom + 1e-6) + 1, p, true);
        return;
    }
    _lastTap.start();
    _lastTapPoint = p;
    // A single tap, including the first of a double tap, closes the selection and reports the
    // tapped coordinate.
    if (_selected)
        deselectAnnotation(_selected, true);
    if (auto* d = _delegate.get())
        d->onClickedMapBlank(this, convertPointToCoordinate(p));
}

bool MapView::wheelScrolled(const QPointF& point, const QPointF& delta)
{
    // Horizontal scrolling is not handled and returns false.
    if (delta.y() == 0)
        return false;
    // The whole run of wheel events is one move, which the settle timer closes.
    if (!_wheelMoving) {
        beginMove(true);
        _wheelMoving = true;
    }
    stopAnimation();
    const GeoCoordinate anchor = convertPointToCoordinate(point);
    // For example, a delta of 30 at zoom 12 gives 12.5, kept within the zoom limits.
    const double zoom = std::clamp(_zoom + delta.y() / kWheelPointsPerLevel, kMinZoom, kMaxZoom);
    const QPointF world = Mercator::worldPoint(anchor, zoom) - (point - QPointF(width() / 2, height() / 2));
    applyCamera(Mercator::coordinateAt(world, zoom), zoom);
    // The sign of the running total decides which whole level settleWheelZoom heads for.
    _wheelTurned += delta.y();
    _wheelPoint = point;
    // Restarting the timer pushes the settle back by 250 ms.
    _wheelSettle->start();
    return true;
}

bool MapView::keyPressed(int key, Qt::KeyboardModifiers)
{
    QPointF shift;
    switch (key) {
    // An arrow key shifts the centre by a quarter of the view; setCenterCoordinate animates the
    // shift.
    case Qt::Key_Left: shift = QPointF(-width() / 4, 0); break;
    case Qt::Key_Right: shift = QPointF(width() / 4, 0); break;
    case Qt::Key_Up: shift = QPointF(0, -height() / 4); break;
    case Qt::Key_Down: shift = QPointF(0, height() / 4); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: setZoomLevel(std::floor(_zoom + 1e-6) + 1, true); return true;
    // Zooms to the previous whole level: 4.0 gives 3 and 4.3 gives 4.
    case Qt::Key_Minus: setZoomLevel(std::ceil(_zoom - 1e-6) - 1, true); return true;
    default: return false;
    }
    setCenterCoordinate(convertPointToCoordinate(QPointF(width() / 2, height() / 2) + shift), true);
    return true;
}

QString MapView::defaultAccessibilityLabel() const
{
    return QStringLiteral("地图");
}

unsigned MapView::defaultAccessibilityTraits() const
{
    return AccessibilityTraitImage;
}

void MapView::settleWheelZoom()
{
    // Between two levels the tiles are drawn scaled and their names blur: once the wheel rests
    // the map goes on to the whole level it was turned towards, where a tile pixel is a screen pixel.
    const double level = _wheelTurned > 0 ? std::ceil(_zoom - 1e-6) : std::floor(_zoom + 1e-6);
    // Turned in to 12.4, the map goes to 13; turned out to 12.4, it goes to 12.
    _wheelTurned = 0;
    // A zoom already on a whole level needs no settling.
    if (std::abs(level - _zoom) < 1e-6)
        return;
    // Anchored at the last wheel point, so the spot under the cursor stays put while the map
    // settles.
    const std::pair<GeoCoordinate, QPointF> anchored{convertPointToCoordinate(_wheelPoint),
                                                     _wheelPoint - QPointF(width() / 2, height() / 2)};
    animateCamera(GeoCoordinate(), level, 0.2, &anchored);
}

// ---------------------------------------------------------------- tiles

int MapView::tileZoom() const
{
    return Mercator::tileZoomFor(_zoom, Screen::scale(), TileSources::kMaxTileZoom);
}

QList<TileId> MapView::visibleTiles() const
{
    const int tz = tileZoom();
    // The side of one tile in view points: kTileSize × 2^(zoom − tz), which grows as the zoom
    // passes beyond the tile level.
    const double ts = Mercator::kTileSize * std::exp2(_zoom - tz);
    const QPointF topLeft = centerWorld() - QPointF(width() / 2, height() / 2);
    // Tile indices run from 0 to 2^tz − 1; areas beyond the world's edge get no tiles.
    const int last = (1 << tz) - 1;
    // Tiles from the one under the view's top-left to the one under its bottom-right.
    const int x0 = std::max(0, int(std::floor(topLeft.x() / ts)));
    const int y0 = std::max(0, int(std::floor(topLeft.y() / ts)));
    const int x1 = std::min(last, int(std::floor((topLeft.x() + width()) / ts)));
    const int y1 = std::min(last, int(std::floor((topLeft.y() + height()) / ts)));
    QList<TileId> tiles;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            tiles.append(TileId{tz, x, y});
    // Ordered nearest to the view's centre first; the stable sort keeps row order among tiles at
    // equal distance.
    const QPointF c = centerWorld() / ts;
    std::stable_sort(tiles.begin(), tiles.end(), [&c](const TileId& a, const TileId& b) {
        return std::hypot(a.x + 0.5 - c.x(), a.y + 0.5 - c.y()) < std::hypot(b.x + 0.5 - c.x(), b.y + 0.5 - c.y());
    });
    return tiles;
}

void MapView::updateWantedTiles()
{
    // A map that is hidden or has no size asks for no tiles.
    if (!_appeared || width() <= 0 || height() <= 0) {
        _tiles->setWantedTiles({});
        return;
    }
    QList<TileId> wanted = visibleTiles();
    const qsizetype visible = wanted.size();
    // A tile that cannot be had is drawn from a coarser one (an offline package's deepest zoom).
    for (qsizetype i = 0; i < visible; ++i) {
        // Only the visible tiles are walked; ancestors added below are not walked again.
        if (!_tiles->hasFailed(wanted[i]))
            continue;
        // Climbs at most six levels and stops at the first ancestor not known to have failed: with
        // 18 and 17 failed and 16 fine, both 17 and 16 are wanted.
        for (int k = 1; k <= kAncestorLevels && wanted[i].z - k >= 0; ++k) {
            const TileId a = wanted[i].ancestor(k);
            if (!wanted.contains(a))
                wanted.append(a);
            if (!_tiles->hasFailed(a))
                break;
        }
    }
    _tiles->setWantedTiles(wanted);
}

void MapView::drawEmptyTile(QPainter& painter, const QRectF& rect, double lineWidth)
{
    // The grid's lines cover whole pixels (the painter counts in pixels here), so that they stay
    // as sharp as the tiles' edges.
    painter.fillRect(rect, QColor(238, 235, 229));
    const QColor line(222, 218, 211);
    // Four grid cells per tile side.
    const double step = rect.width() / 4;
    for (int i = 0; i < 4; ++i) {
        // Offsets are rounded, so the lines sit on whole pixels.
        const double at = std::round(i * step);
        painter.fillRect(QRectF(rect.left() + at, rect.top(), lineWidth, rect.height()), line);
        painter.fillRect(QRectF(rect.left(), rect.top() + at, rect.width(), lineWidth), line);
    }
}

void MapView::drawTiles(QPainter& painter)
{
    const int tz = tileZoom();
    const double ts = Mercator::kTileSize * std::exp2(_zoom - tz);
    // The view position of world point (0, 0); tile (x, y) starts at this origin plus its index
    // times ts.
    const QPointF origin = worldToView(QPointF(0, 0));
    const QTransform device = painter.deviceTransform();
    const QTransform kept = painter.worldTransform();
    // Tiles are placed in the pixels of the device painted now, whatever its scale: a tile edge
    // between two pixels leaves a column half covered by each tile, which the background shows
    // through. Each edge is rounded once and shared by the tiles on both sides of it, so that
    // they meet with no gap and no overlap.
    const bool inPixels = device.type() <= QTransform::TxScale;
    // Only a pure scale and translate can be turned into pixels this way; with a rotation the
    // tiles stay in points.
    double sx = 1, sy = 1, dx = 0, dy = 0;
    if (inPixels) {
        sx = device.m11();
        sy = device.m22();
        dx = device.dx();
        dy = device.dy();
        // From here on, the painter draws in device pixels.
        painter.setWorldTransform(device.inverted() * kept);
    }
    // Both neighbours compute a shared edge from the same expression, so at scale 2 an edge at
    // 100.3 points becomes pixel 201 for each of them.
    auto edge
        = [inPixels](double at, double scale, double shift) { return inPixels ? std::round(at * scale + shift) : at; };
    for (const TileId& t : visibleTiles()) {
        const double left = edge(origin.x() + t.x * ts, sx, dx), right = edge(origin.x() + (t.x + 1) * ts, sx, dx);
        const double top = edge(origin.y() + t.y * ts, sy, dy), bottom = edge(origin.y() + (t.y + 1) * ts, sy, dy);
        const QRectF rect(left, top, right - left, bottom - top);
        if (const QImage* image = _tiles->image(t)) {
            // In pixels a tile of the screen's scale covers its rectangle pixel for pixel, which
            // the painter copies with no resampling.
            painter.drawImage(rect, *image);
            continue;
        }
        bool drawn = false;
        for (int k = 1; k <= kAncestorLevels && t.z - k >= 0 && !drawn; ++k) {
            const TileId a = t.ancestor(k);
            if (const QImage* image = _tiles->image(a)) {
                // The part of the ancestor's image this tile covers: at k = 2 it is a quarter of
                // the side, and t.x = 13 under a.x = 3 takes the second quarter (13 − 12 = 1).
                const double sub = Mercator::kTileSize / (1 << k);
                const QRectF source((t.x - (a.x << k)) * sub, (t.y - (a.y << k)) * sub, sub, sub);
                painter.drawImage(rect, *image, source);
                drawn = true;
            }
        }
        // With no tile and no ancestor, the grid is drawn with lines at least one pixel wide, or
        // half a point when not in pixels.
        if (!drawn)
            drawEmptyTile(painter, rect, inPixels ? std::max(1.0, std::round(0.5 * sx)) : 0.5);
    }
    if (inPixels)
        painter.setWorldTransform(kept);
}

// ---------------------------------------------------------------- drawing

bool MapView::usesContentLayer() const
{
    // Any line, or kLayerPins pins or more, switches drawing to the cached layer.
    return !_overlays.isEmpty() || _annotations.size() >= kLayerPins;
}

void MapView::drawContent(QPainter& painter)
{
    drawTiles(painter);
    if (usesContentLayer()) {
        drawContentLayer(painter);
        return;
    }
    // Dropping the layer frees its memory once it is no longer used.
    if (!_layer.isNull())
        _layer = QImage();
    // A few pins: the pin layer draws them straight onto the map, over the user's position.
    drawUserLocation(painter);
}

// Keeps the points a rider could tell apart from a straight line within `tolerance` points
// (Douglas-Peucker, without recursion).
static QPolygonF simplified(const QPolygonF& line, double tolerance)
{
    const qsizetype n = line.size();
    // Fewer than three points leave nothing to drop.
    if (n < 3)
        return line;
    std::vector<char> keep(size_t(n), 0);
    keep[0] = keep[size_t(n - 1)] = 1;
    // A stack of spans stands in for recursion; the two ends of each span are always kept.
    std::vector<std::pair<qsizetype, qsizetype>> stack{{0, n - 1}};
    const double tol2 = tolerance * tolerance;
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        const QPointF p = line[a], d = line[b] - p;
        const double len2 = d.x() * d.x() + d.y() * d.y();
        double worst = -1;
        qsizetype at = -1;
        for (qsizetype i = a + 1; i < b; ++i) {
            const QPointF v = line[i] - p;
            double dist2;
            // When a span's ends meet, each point's distance is taken from that end.
            if (len2 <= 0) {
                dist2 = v.x() * v.x() + v.y() * v.y();
            } else {
                const double cross = v.x() * d.y() - v.y() * d.x();
                // The squared cross product over the squared length gives the squared distance
                // from the line through the span's ends.
                dist2 = cross * cross / len2;
            }
            if (dist2 > worst) {
                worst = dist2;
                at = i;
            }
        }
        // The farthest point is kept only beyond the tolerance, and both halves are then examined;
        // otherwise every point between the ends is dropped. At 0.25 tolerance, a point 0.2 off
        // the chord goes.
        if (at > 0 && worst > tol2) {
            keep[size_t(at)] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
    QPolygonF out;
    for (qsizetype i = 0; i < n; ++i)
        if (keep[size_t(i)])
            out.append(line[i]);
    return out;
}

void MapView::renderContentLayer(const QRectF& worldRect, const QPointF& viewTopLeft)
{
    // In device pixels (no pixel ratio of its own), so that every frame copies it as it is.
    // The last layer's pixels are taken again when the size allows: only what it held is
    // cleared (in bands of one block, which the painter does at once, unlike a whole image).
    const double scale = Screen::scale();
    // Device pixels: a rectangle of 800 × 600 points at scale 2 gives 1600 × 1200 pixels.
    const QSize pixels = (worldRect.size() * scale).toSize();
    QImage image;
    // With an unchanged size, the old image is reused and only its marked blocks are cleared.
    if (_layer.size() == pixels) {
        image = std::move(_layer);
        // Emptied while its pixels are drawn into; it is set again at the end.
        _layer = QImage();
        QPainter clear(&image);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        forEachBlockRun(_layerBlocks, _layerBlockColumns, image.rect(),
                        [&](const QRect& run) { clear.fillRect(run, Qt::transparent); });
    } else {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    struct Drawn {
        const Polyline* line;
        QColor colour;
        double width;
        double alpha;
    };
    std::vector<Drawn> drawn;
    for (const auto& overlay : std::as_const(_overlays)) {
        // A style is asked once for each overlay and cached until the overlay is removed.
        // viewForOverlay answering false hides the line; with no delegate the line shows with a
        // default PolylineView.
        auto style = _overlayStyles.find(overlay.get());
        if (style == _overlayStyles.end()) {
            PolylineView view;
            const bool shown = _delegate.get() ? _delegate->viewForOverlay(this, overlay, &view) : true;
            style = _overlayStyles.insert(overlay.get(), std::make_pair(shown, view));
        }
        if (!style->first)
            continue;
        const PolylineView& look = style->second;
        // A transparent stroke colour falls back to the fill colour.
        const Color colour = look.strokeColor.a > 0 ? look.strokeColor : look.fillColor;
        // The colour is made opaque for stroking, and its alpha is kept apart.
        drawn.push_back({overlay.get(), colour.withAlpha(1).toQColor(), look.lineWidth, colour.a});
    }
    // Each line is stroked opaque and laid over the map at its colour's alpha, so that it never
    // darkens where it crosses itself. Lines of one alpha (the usual case: the legs of one route)
    // share the layer and the layer takes the alpha when it is drawn; otherwise each line goes
    // through a layer of its own.
    const bool oneAlpha
        = std::all_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.alpha == drawn.front().alpha; });
    // World points are scaled by 2^zoom here, so a line's worldPoints are taken at zoom 0.
    const double zoomScale = std::exp2(_zoom);
    // Points up to 20 beyond the layer still count as inside.
    const QRectF visible = QRectF(QPointF(), worldRect.size()).adjusted(-20, -20, 20, 20);
    // Which blocks of the layer hold something: a frame copies only those.
    const int columns = (image.width() + kLayerBlock - 1) / kLayerBlock;
    const int rows = (image.height() + kLayerBlock - 1) / kLayerBlock;
    std::vector<char> blocks(size_t(columns) * size_t(rows), 0);
    auto markBlocks = [&](const QRectF& points) {
        // The rectangle is converted from points to pixels before finding its blocks.
        const QRectF px(points.topLeft() * scale, points.bottomRight() * scale);
        const int x0 = std::max(0, int(std::floor(px.left() / kLayerBlock)));
        const int x1 = std::min(columns - 1, int(std::floor(px.right() / kLayerBlock)));
        const int y0 = std::max(0, int(std::floor(px.top() / kLayerBlock)));
        const int y1 = std::min(rows - 1, int(std::floor(px.bottom() / kLayerBlock)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                blocks[size_t(y) * size_t(columns) + size_t(x)] = 1;
    };
    QPainter painter(&image);
    QImage single;
    for (const Drawn& d : drawn) {
        QPainter* linePainter = &painter;
        QPainter own;
        if (!oneAlpha) {
            // Allocated once per render and reused for each line that needs its own alpha.
            if (single.isNull())
                single = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
            single.fill(Qt::transparent);
            own.begin(&single);
            linePainter = &own;
        }
        linePainter->setRenderHint(QPainter::Antialiasing);
        // Each line's painter works in layer points, scaled to pixels.
        linePainter->resetTransform();
        linePainter->scale(scale, scale);
        linePainter->setPen(QPen(d.colour, d.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const std::vector<double>& w = d.line->worldPoints();
        QPolygonF run;
        run.reserve(qsizetype(w.size() / 2));
        // Half the pen width plus one point, so antialiased edges fall inside the marked blocks.
        const double reach = d.width / 2 + 1;
        auto flush = [&] {
            if (run.size() > 1) {
                // Points closer than a quarter point to the simplified line are dropped before
                // stroking.
                const QPolygonF line = simplified(run, 0.25);
                linePainter->drawPolyline(line);
                for (qsizetype i = 1; i < line.size(); ++i)
                    markBlocks(QRectF(line[i - 1], line[i]).normalized().adjusted(-reach, -reach, reach, reach));
            }
            run.clear();
        };
        QPointF last;
        bool lastInside = false;
        for (size_t i = 0; i + 1 < w.size(); i += 2) {
            const QPointF p(w[i] * zoomScale - worldRect.left(), w[i + 1] * zoomScale - worldRect.top());
            const bool inside = visible.contains(p);
            // A run far outside the layer is cut, so the painter never strokes what nobody sees.
            if (!inside && !lastInside && !run.isEmpty() && !visible.intersects(QRectF(last, p).normalized()))
                flush();
            run.append(p);
            last = p;
            lastInside = inside;
        }
        flush();
        if (!oneAlpha) {
            own.end();
            // Each line is laid on at its own alpha.
            painter.setOpacity(d.alpha);
            painter.drawImage(QPoint(), single);
            painter.setOpacity(1);
        }
    }
    // Every line was stroked opaque; DestinationIn now scales the alpha in the marked blocks
    // alone, since the rest holds nothing. An alpha of 0.6 gives 153. The dot and pins come after
    // this and stay opaque.
    if (oneAlpha && !drawn.empty() && drawn.front().alpha < 1) {
        // The shared alpha goes into the pixels once, not into every frame's copy.
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        const QColor alpha(0, 0, 0, std::clamp(int(std::lround(drawn.front().alpha * 255)), 0, 255));
        forEachBlockRun(blocks, columns, image.rect(), [&](const QRect& run) { painter.fillRect(run, alpha); });
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Over the lines, the user's position and then the pins, in the view's own points.
    const QPointF shift = viewTopLeft - worldRect.topLeft();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // Moves the painter from view points to layer points: the layer's top-left is
    // worldRect.topLeft, the view's is viewTopLeft.
    painter.translate(shift);
    if (_layerDot.shown) {
        drawUserLocation(painter);
        const double r = std::max(10.0, _layerDot.ringRadius + 1);
        // Marks at least a 10-point radius, which covers the dot and its shadow, or the accuracy
        // ring plus one.
        markBlocks(QRectF(_layerDot.point - QPointF(r, r), QSizeF(2 * r, 2 * r)).translated(shift));
    }
    // The layer's area expressed in view points.
    drawAnnotations(painter, QRectF(worldRect.topLeft() - viewTopLeft, worldRect.size()));
    for (const LayerPin& pin : _layerPins)
        markBlocks(pin.frame.translated(shift).adjusted(-1, -1, 1, 1));
    painter.end();
    // The image is stored together with the zoom and generation it was drawn for; drawContentLayer
    // checks them before reusing it.
    _layer = image;
    _layerBlocks = std::move(blocks);
    _layerBlockColumns = columns;
    _layerRect = worldRect;
    _layerZoom = _zoom;
    _layerGeneration = _overlayGeneration;
}

void MapView::collectLayerState(const QRectF& worldRect, const QPointF& viewTopLeft, std::vector<LayerPin>& pins,
                                LayerDot& dot)
{
    // Everything the layer's picture depends on besides the lines: a frame whose state equals the
    // layer's copies the layer, any change draws it again.
    pins.clear();
    const QRectF inView(worldRect.topLeft() - viewTopLeft, worldRect.size());
    for (View* sub : _annotationLayer->subviews()) {
        auto* view = qobject_cast<AnnotationView*>(sub);
        // Only pins that would be drawn and that meet the layer's area count.
        if (!view || view->isHidden() || view->alpha() <= 0.001 || !view->frame().intersects(inView))
            continue;
        const QRectF frame = view->frame();
        const QRectF world = frame.translated(viewTopLeft);
        // Thousandths, so differences below 0.0005 points do not count as a change.
        auto milli = [](double v) { return qint64(std::llround(v * 1000)); };
        // The world position, picture key and alpha are compared: a pin that only follows a pan
        // keeps its world position, so the pan does not redraw the layer.
        pins.push_back({view, frame, milli(world.x()), milli(world.y()), milli(world.width()), milli(world.height()),
                        view->devicePixels().cacheKey(), milli(view->alpha())});
    }
    dot = LayerDot();
    if (_showsUserLocation && _userLocation.location.valid) {
        dot.shown = true;
        dot.latitude = _userLocation.latitude();
        dot.longitude = _userLocation.longitude();
        dot.accuracy = _userLocation.location.horizontalAccuracy;
        dot.point = convertCoordinateToPoint({dot.latitude, dot.longitude});
        // The ring radius in points; 4000 or more is dropped, as drawUserLocation draws no ring
        // that large.
        dot.ringRadius = dot.accuracy > 0 ? dot.accuracy / Mercator::metresPerPoint(dot.latitude, _zoom) : 0;
        if (dot.ringRadius >= 4000)
            dot.ringRadius = 0;
    }
}

void MapView::drawContentLayer(QPainter& painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Lines, the user's position and the pins go into a layer larger than the view, kept while
    // only the centre moves and nothing on it changes: a frame costs one copy of the parts of it
    // that hold something, not a stroke of every line and a copy of every pin.
    const QPointF topLeft = centerWorld() - QPointF(width() / 2, height() / 2);
    const QRectF need(topLeft, size());
    // Reused only at the same zoom and overlay generation, and while the layer still covers the
    // whole view.
    bool valid = !_layer.isNull() && _layerZoom == _zoom && _layerGeneration == _overlayGeneration
        && _layerRect.contains(need);
    if (valid) {
        LayerDot dot;
        collectLayerState(_layerRect, topLeft, _pinScratch, dot);
        // Collected into scratch so that _layerPins keeps describing the stored image.
        valid = _pinScratch == _layerPins && dot.sameAs(_layerDot);
    }
    if (!valid) {
        // Twice the view, centred on it: for a 400 × 800 view with top-left (1000, 2000), the
        // layer spans (800, 1600) at 800 × 1600.
        const QRectF rect(QPointF(std::floor(topLeft.x() - width() / 2), std::floor(topLeft.y() - height() / 2)),
                          QSizeF(std::ceil(width() * 2), std::ceil(height() * 2)));
        collectLayerState(rect, topLeft, _layerPins, _layerDot);
        renderContentLayer(rect, topLeft);
    }
    // The layer's offset in the view, rounded to pixels so the block copies land on whole pixels.
    const QPointF at = _layerRect.topLeft() - topLeft;
    const QRectF rect(QPointF(roundToPixel(at.x()), roundToPixel(at.y())), _layerRect.size());
    const QTransform device = painter.deviceTransform();
    const QRectF target = device.mapRect(rect);
    // A rotation, or a layer that no longer matches the device pixel for pixel, draws the image
    // whole and scaled.
    if (device.type() > QTransform::TxScale || std::abs(target.width() - _layer.width()) > 0.01
        || std::abs(target.height() - _layer.height()) > 0.01) {
        painter.drawImage(rect, _layer);
        return;
    }
    // In device pixels: the runs of blocks that hold something, row by row, within the view.
    const QPoint origin(int(std::lround(target.x())), int(std::lround(target.y())));
    // The view's bounds in layer pixels, cut to the layer.
    const QRect view = device.mapRect(bounds()).toAlignedRect().translated(-origin).intersected(_layer.rect());
    const QTransform kept = painter.worldTransform();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(device.inverted() * kept);
    // Copies go one to one, so smoothing is switched off.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    forEachBlockRun(_layerBlocks, _layerBlockColumns, view,
                    [&](const QRect& run) { painter.drawImage(origin + run.topLeft(), _layer, run); });
    painter.setWorldTransform(kept);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void MapView::drawUserLocation(QPainter& painter)
{
    if (!_showsUserLocation || !_userLocation.location.valid)
        return;
    const GeoCoordinate c{_userLocation.latitude(), _userLocation.longitude()};
    // A position of exactly (0, 0) is taken as no fix.
    if (c.latitude == 0 && c.longitude == 0)
        return;
    const QPointF p = convertCoordinateToPoint(c);
    // A dot more than 400 points outside the view is skipped.
    if (!bounds().adjusted(-400, -400, 400, 400).contains(p))
        return;
    const double accuracy = _userLocation.location.horizontalAccuracy;
    if (accuracy > 0) {
        const double r = accuracy / Mercator::metresPerPoint(c.latitude, _zoom);
        // The ring shows only when it is wider than the dot (over 9 points) and under 4000 points.
        if (r > 9 && r < 4000) {
            painter.setPen(QPen(QColor(40, 120, 230, 110), 1));
            painter.setBrush(QColor(40, 120, 230, 40));
            painter.drawEllipse(p, r, r);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 50));
    // A soft shadow, then a white ring, then the blue core.
    painter.drawEllipse(p + QPointF(0, 1), 8.5, 8.5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(p, 8, 8);
    painter.setBrush(QColor(30, 115, 235));
    painter.drawEllipse(p, 5.5, 5.5);
}

void MapView::setShowsUserLocation(bool shows)
{
    // Only a switch from off to on catches up with the service's latest location.
    const bool started = shows && !_showsUserLocation;
    _showsUserLocation = shows;
    setNeedsDisplay();
    if (!started)
        return;
    if (const MapLocationService* service = MapLocationService::current())
        if (service->userLocation().location.valid)
            updateLocationData(service->userLocation());
}

void MapView::updateLocationData(const UserLocation& location)
{
    _userLocation = location;
    // The location is stored and the delegate told even while the dot is hidden.
    if (_showsUserLocation)
        setNeedsDisplay();
    if (auto* d = _delegate.get())
        d->didUpdateUserLocation(this, location);
}

void MapView::deliverUserLocation(const UserLocation& location)
{
    // A delegate may close a screen and with it a map: each map is checked before it is told.
    QList<QPointer<MapView>> maps;
    // Copied into guarded pointers first, so a map destroyed by an earlier delegate call is
    // skipped.
    for (MapView* map : liveMaps())
        maps.append(map);
    for (const QPointer<MapView>& map : maps)
        if (map && map->_showsUserLocation)
            map->updateLocationData(location);
}

// ---------------------------------------------------------------- geometry and appearance

void MapView::setFrame(const QRectF& frame)
{
    View::setFrame(frame);
    // A new size moves the view's middle, so tiles and pins must follow.
    _annotationLayer->setFrame(bounds());
    cameraChanged();
}

void MapView::layoutSubviews()
{
    _annotationLayer->setFrame(bounds());
    placeAnnotationViews();
}

void MapView::viewWillAppear()
{
    // Tiles are requested only while the map is shown.
    _appeared = true;
    updateWantedTiles();
    setNeedsDisplay();
}

void MapView::viewWillDisappear()
{
    _appeared = false;
    updateWantedTiles();
    // The layer is drawn again when the map shows; out of sight it would only hold memory.
    _layer = QImage();
}

// ---------------------------------------------------------------- pins

AnnotationView* MapView::makeView(const std::shared_ptr<PointAnnotation>& annotation)
{
    // Without a delegate view, a plain view with no reuse identifier is made; enqueueForReuse
    // later deletes it rather than pooling it.
    AnnotationView* view = _delegate.get() ? _delegate->viewForAnnotation(this, annotation) : nullptr;
    if (!view)
        view = new AnnotationView(annotation, QString());
    // A view taken from a pool, even one the delegate did not dequeue, leaves every pool.
    for (auto& queue : _reuse)
        queue.removeAll(view);
    view->setAnnotation(annotation);
    view->_map = this;
    // Reset for reuse; clearing _dropped lets the drop animation play again.
    view->_selected = false;
    view->_dropped = false;
    view->setHidden(false);
    return view;
}

void MapView::addAnnotation(const std::shared_ptr<PointAnnotation>& annotation)
{
    addAnnotations({annotation});
}

void MapView::addAnnotations(const QList<std::shared_ptr<PointAnnotation>>& annotations)
{
    for (const auto& annotation : annotations) {
        // Null or already added annotations are skipped, including duplicates within the same
        // list, since _views grows inside the loop.
        if (!annotation || _views.contains(annotation.get()))
            continue;
        _annotations.append(annotation);
        AnnotationView* view = makeView(annotation);
        _views.insert(annotation.get(), view);
        _annotationLayer->addSubview(view);
        placeAnnotationView(view);
    }
}

void MapView::enqueueForReuse(AnnotationView* view)
{
    view->setHidden(true);
    view->_selected = false;
    view->_annotation.reset();
    // A view without an identifier is deleted, not pooled.
    if (view->reuseIdentifier().isEmpty()) {
        view->deleteLater();
        view->removeFromSuperview();
        return;
    }
    // A pooled view stays a hidden subview of the pin layer; drawing and layer state both skip
    // hidden views.
    _reuse[view->reuseIdentifier()].append(view);
}

void MapView::removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation)
{
    removeAnnotations({annotation});
}

void MapView::removeAnnotations(const QList<std::shared_ptr<PointAnnotation>>& annotations)
{
    for (const auto& annotation : annotations) {
        if (!annotation)
            continue;
        // take also removes the entry; an annotation the map does not hold is skipped.
        AnnotationView* view = _views.take(annotation.get());
        if (!view)
            continue;
        // Removing the selected pin closes its callout without telling the delegate it was
        // deselected.
        if (_selected == annotation) {
            hideCallout();
            _selected.reset();
        }
        _annotations.removeAll(annotation);
        enqueueForReuse(view);
    }
}

AnnotationView* MapView::viewForAnnotation(const PointAnnotation* annotation) const
{
    return _views.value(annotation);
}

AnnotationView* MapView::dequeueReusableAnnotationViewWithIdentifier(const QString& identifier)
{
    auto it = _reuse.find(identifier);
    if (it == _reuse.end() || it->isEmpty())
        return nullptr;
    // Hands back the view queued last.
    return it->takeLast();
}

void MapView::placeAnnotationViews()
{
    for (AnnotationView* view : std::as_const(_views))
        placeAnnotationView(view);
    // The callout follows its pin.
    placeCallout();
}

void MapView::placeAnnotationView(AnnotationView* view)
{
    const auto annotation = view->annotation();
    if (!annotation)
        return;
    // The frame is centred on the coordinate's point plus the view's centre offset.
    const QPointF p = convertCoordinateToPoint(annotation->coordinate) + view->centerOffset();
    const QSizeF size = view->size();
    const QRectF frame(QPointF(p.x() - size.width() / 2, p.y() - size.height() / 2), size);
    // Pins far outside are placed but not drawn (the map draws only what meets the view); one
    // that drops falls when it first comes near.
    const bool near = bounds().adjusted(-kPinMargin, -kPinMargin, kPinMargin, kPinMargin).intersects(frame);
    // A far pin still gets its frame, so hit tests and layer state stay current, but it is not
    // animated.
    if (!near) {
        view->setFrame(frame);
        return;
    }
    if (view->animatesDrop() && !view->_dropped) {
        view->_dropped = true;
        // Starts its bottom 10 points above the view's top, then falls into place in 0.3 s.
        view->setFrame(frame.translated(0, -(frame.bottom() + 10)));
        View::animateWithDuration(0.3, 0, AnimationCurve::EaseIn, [view, frame] { view->setFrame(frame); });
        return;
    }
    view->setFrame(frame);
}

void MapView::drawAnnotations(QPainter& painter, const QRectF& visible)
{
    // A pin whose picture covers its frame pixel for pixel is copied in device pixels; the
    // painter is switched to them once for a run of such pins, not once per pin.
    const QTransform device = painter.deviceTransform();
    const bool scalesOnly = device.type() <= QTransform::TxScale;
    const QTransform kept = painter.worldTransform();
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    bool inPixels = false;
    auto leavePixels = [&] {
        if (!inPixels)
            return;
        painter.setWorldTransform(kept);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        inPixels = false;
    };
    for (View* sub : _annotationLayer->subviews()) {
        auto* view = qobject_cast<AnnotationView*>(sub);
        if (!view || view->isHidden() || view->alpha() <= 0.001)
            continue;
        const QRectF frame = view->frame();
        if (!frame.intersects(visible))
            continue;
        // Eligible only under a scale-only transform, fully opaque, with no image or one the
        // view's own size.
        if (scalesOnly && view->alpha() >= 1 && (view->_image.isNull() || view->size() == view->_image.size())) {
            const QImage& pixels = view->devicePixels();
            const QRectF target = device.mapRect(frame);
            // The device picture must cover the target pixel for pixel.
            if (pixels.devicePixelRatio() == 1 && std::abs(target.width() - pixels.width()) < 0.01
                && std::abs(target.height() - pixels.height()) < 0.01) {
                if (!inPixels) {
                    painter.setWorldTransform(device.inverted() * kept);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                    inPixels = true;
                }
                // Drawn at a whole-pixel position.
                painter.drawImage(QPoint(int(std::lround(target.x())), int(std::lround(target.y()))), pixels);
                continue;
            }
        }
        // This pin is drawn in points, so the painter leaves pixel mode first.
        leavePixels();
        painter.save();
        // Moves the painter to the pin's frame, in its own bounds' coordinates.
        painter.translate(frame.topLeft() - view->bounds().topLeft());
        // The pin's alpha multiplies the painter's current opacity.
        painter.setOpacity(painter.opacity() * view->alpha());
        view->drawContent(painter);
        painter.restore();
    }
    leavePixels();
}

void MapView::annotationViewTapped(AnnotationView* view)
{
    if (auto annotation = view->annotation())
        selectAnnotation(annotation, true);
}

void MapView::selectAnnotation(const std::shared_ptr<PointAnnotation>& annotation, bool)
{
    AnnotationView* view = annotation ? _views.value(annotation.get()) : nullptr;
    if (!view)
        return;
    // Switching pins deselects the old one first, and the delegate hears that deselection.
    if (_selected && _selected != annotation)
        deselectAnnotation(_selected, false);
    // Selecting the same pin again shows its callout again, but the delegate is not told a second
    // time.
    const bool already = _selected == annotation;
    _selected = annotation;
    view->_selected = true;
    view->setNeedsDisplay();
    showCallout(view);
    if (!already)
        if (auto* d = _delegate.get())
            d->didSelectAnnotationView(this, view);
}

void MapView::deselectAnnotation(const std::shared_ptr<PointAnnotation>& annotation, bool)
{
    if (!annotation || _selected != annotation)
        return;
    AnnotationView* view = _views.value(annotation.get());
    hideCallout();
    _selected.reset();
    // With no view, the callout is closed but the delegate is not told.
    if (!view)
        return;
    view->_selected = false;
    view->setNeedsDisplay();
    if (auto* d = _delegate.get())
        d->didDeselectAnnotationView(this, view);
}

View* MapView::calloutView() const
{
    return _callout->isHidden() ? nullptr : _callout;
}

void MapView::showCallout(AnnotationView* view)
{
    const auto annotation = view->annotation();
    // A pin that cannot show a callout, or has no title, closes any open callout instead.
    if (!view->canShowCallout() || !annotation || annotation->title.isEmpty()) {
        hideCallout();
        return;
    }
    _callout->showFor(view);
    // Raised above the pins.
    bringSubviewToFront(_callout);
    placeCallout();
}

void MapView::hideCallout()
{
    _callout->release();
}

void MapView::placeCallout()
{
    AnnotationView* view = _callout->annotationView();
    if (!view || _callout->isHidden())
        return;
    // The origin and tail position come from the pin's frame, the callout's size and the map's
    // width.
    const CalloutPlacement place = calloutPlacement(view->frame(), _callout->size(), width());
    _callout->setOrigin(place.origin);
    _callout->setTailX(place.tailX);
}

void MapView::calloutTapped()
{
    if (AnnotationView* view = _callout->annotationView())
        if (auto* d = _delegate.get())
            d->annotationViewForBubble(this, view);
}

// ---------------------------------------------------------------- lines

bool MapView::addOverlay(const std::shared_ptr<Polyline>& overlay)
{
    // A line needs at least two points, and the same line cannot be added twice.
    if (!overlay || overlay->pointCount() < 2 || _overlays.contains(overlay))
        return false;
    _overlays.append(overlay);
    // A new generation makes the cached layer stale.
    ++_overlayGeneration;
    setNeedsDisplay();
    return true;
}

void MapView::removeOverlay(const std::shared_ptr<Polyline>& overlay)
{
    removeOverlays({overlay});
}

void MapView::removeOverlays(const QList<std::shared_ptr<Polyline>>& overlays)
{
    for (const auto& overlay : overlays) {
        // The cached style goes too, so a line added again asks the delegate afresh.
        if (_overlays.removeAll(overlay) > 0)
            _overlayStyles.remove(overlay.get());
    }
    // Bumped even when nothing was removed, which redraws the layer.
    ++_overlayGeneration;
    setNeedsDisplay();
}

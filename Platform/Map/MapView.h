#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/Polyline.h"
#include "Platform/Map/TileLoader.h"
#include "Platform/Map/UserLocation.h"
#include "Platform/UI/View.h"

class CalloutView;
class QAbstractAnimation;
class QTimer;

// A raster tile map: 256-pixel XYZ tiles drawn at the screen's two pixels per point, zoom a
// float between 3 and 18, dragged with a glide, zoomed by the wheel, a double tap and in code.
// It shows the user's position (a dot with its accuracy ring), pins with callouts and polylines.
// The delegate hears one regionWillChange / regionDidChange pair per move.
//
//   auto* map = new MapView(QRectF(0, 0, 320, 504));
//   map->setZoomLevel(17);
//   map->setCenterCoordinate({30.26, 120.15}, false);
//   map->setDelegate(this);
//   auto pin = std::make_shared<PointAnnotation>(); pin->coordinate = ...; pin->title = "...";
//   map->addAnnotation(pin);
//   map->addOverlay(Polyline::polylineWithCoordinates(points));
class MapView : public View {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 18;

    explicit MapView(const QRectF& frame = QRectF(), std::shared_ptr<TileSources> sources = nullptr,
                     HttpClient* tileClient = nullptr);
    ~MapView() override;

    MapViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(MapViewDelegate* delegate)
    {
        _delegate = delegate;
        _overlayStyles.clear();
        ++_overlayGeneration;
    }

    // ---- where the map looks
    GeoCoordinate centerCoordinate() const { return _center; }
    void setCenterCoordinate(const GeoCoordinate& center, bool animated = false);
    double zoomLevel() const { return _zoom; }
    // Clamped to 3..18, about the centre.
    void setZoomLevel(double zoom, bool animated = false);
    // Zoom one level in or out about a point of the view.
    void zoomAt(double zoom, const QPointF& viewPoint, bool animated);
    bool isMoving() const { return _moveDepth > 0 || _regionPending; }

    // ---- conversions (`view` nullptr: the map itself)
    QPointF convertCoordinateToPoint(const GeoCoordinate& coordinate, const View* toView = nullptr) const;
    GeoCoordinate convertPointToCoordinate(const QPointF& point, const View* fromView = nullptr) const;

    // ---- the user's position
    // While it shows the position, the map takes every location the kit's location service
    // delivers (and, when it starts showing, the service's last one).
    bool showsUserLocation() const { return _showsUserLocation; }
    void setShowsUserLocation(bool shows);
    // Takes a location and tells the delegate.
    void updateLocationData(const UserLocation& location);
    // The kit's location service hands each location to every map that shows the position.
    static void deliverUserLocation(const UserLocation& location);
    UserLocation userLocation() const { return _userLocation; }

    // ---- pins
    void addAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
    void addAnnotations(const QList<std::shared_ptr<PointAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
    void removeAnnotations(const QList<std::shared_ptr<PointAnnotation>>& annotations);
    QList<std::shared_ptr<PointAnnotation>> annotations() const { return _annotations; }
    AnnotationView* viewForAnnotation(const PointAnnotation* annotation) const;
    // A view put aside by an earlier removal, ready to be given another annotation.
    AnnotationView* dequeueReusableAnnotationViewWithIdentifier(const QString& identifier);
    void selectAnnotation(const std::shared_ptr<PointAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<PointAnnotation>& annotation, bool animated);
    std::shared_ptr<PointAnnotation> selectedAnnotation() const { return _selected; }
    // The callout of the selected pin, while one shows.
    View* calloutView() const;

    // ---- lines. false (and nothing added) for a polyline of fewer than two points.
    bool addOverlay(const std::shared_ptr<Polyline>& overlay);
    void removeOverlay(const std::shared_ptr<Polyline>& overlay);
    void removeOverlays(const QList<std::shared_ptr<Polyline>>& overlays);
    QList<std::shared_ptr<Polyline>> overlays() const { return _overlays; }

    // ---- the screen's appearance notices
    void viewWillAppear();
    void viewWillDisappear();

    TileLoader& tileLoader() { return *_tiles; }
    // The tile zoom drawn now and the tiles in view, most central first.
    int tileZoom() const;
    QList<TileId> visibleTiles() const;

    // Draws only the tiles (the benchmark's floor).
    void drawTiles(QPainter& painter);

    bool wheelScrolled(const QPointF& point, const QPointF& delta) override;
    // The keyboard on the map: the arrows move it a quarter of its size, + and - zoom a level.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    void layoutSubviews() override;
    void setFrame(const QRectF& frame) override;

protected:
    // The map is one element ("地图"), its pins the buttons inside it.
    bool defaultIsAccessibilityElement() const override { return true; }
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;
    void drawContent(QPainter& painter) override;

private:
    friend class AnnotationView;
    friend class CalloutView;
    friend class MapPinLayer;

    QPointF centerWorld() const;
    QPointF worldToView(const QPointF& world) const;
    void applyCamera(const GeoCoordinate& center, double zoom);
    void cameraChanged();
    void updateWantedTiles();
    void placeAnnotationViews();
    void placeAnnotationView(AnnotationView* view);
    void placeCallout();
    // Draws the pin views whose frames meet `visible` (view points), in their order.
    void drawAnnotations(QPainter& painter, const QRectF& visible);
    bool usesContentLayer() const;
    void drawContentLayer(QPainter& painter);
    void renderContentLayer(const QRectF& worldRect, const QPointF& viewTopLeft);
    void drawUserLocation(QPainter& painter);
    void drawEmptyTile(QPainter& painter, const QRectF& rect, double lineWidth);

    // Moves: every change of the camera belongs to one move; the delegate hears its start and,
    // once everything that moves the map has stopped, its end (posted, so that several changes
    // made in one go are one move).
    void beginMove(bool animated);
    void endMove();
    void postRegionDidChange();
    // Anchor: a coordinate kept under a point of the view (offset from the centre) while zooming.
    void animateCamera(const GeoCoordinate& center, double zoom, double duration,
                       const std::pair<GeoCoordinate, QPointF>* anchor);
    void stopAnimation();
    // When the wheel rests between two levels: on to the level it was turned towards.
    void settleWheelZoom();

    void handlePan(GestureRecognizer* recognizer);
    void handleTap(GestureRecognizer* recognizer);
    void annotationViewTapped(AnnotationView* view);
    void calloutTapped();
    AnnotationView* makeView(const std::shared_ptr<PointAnnotation>& annotation);
    void enqueueForReuse(AnnotationView* view);
    void showCallout(AnnotationView* view);
    void hideCallout();

    DelegatePointer<MapViewDelegate> _delegate;
    std::unique_ptr<TileLoader> _tiles;
    GeoCoordinate _center{30.0, 120.0};
    double _zoom = 12;

    bool _showsUserLocation = false;
    UserLocation _userLocation;

    QList<std::shared_ptr<PointAnnotation>> _annotations;
    QHash<const PointAnnotation*, AnnotationView*> _views;
    QHash<QString, QList<AnnotationView*>> _reuse;
    std::shared_ptr<PointAnnotation> _selected;
    CalloutView* _callout = nullptr;
    View* _annotationLayer = nullptr;

    QList<std::shared_ptr<Polyline>> _overlays;
    QHash<const Polyline*, std::pair<bool, PolylineView>> _overlayStyles;
    bool _appeared = true;
    // The lines, the user's position and the pins in device pixels, over _layerRect (world
    // points at _layerZoom), drawn for the pins and position in _layerPins and _layerDot.
    struct LayerPin {
        const AnnotationView* view;
        QRectF frame;       // in the view, when the state was taken
        qint64 x, y, w, h;  // in world thousandths of a point
        qint64 image;
        qint64 alpha;
        bool operator==(const LayerPin& o) const
        {
            return view == o.view && x == o.x && y == o.y && w == o.w && h == o.h && image == o.image
                && alpha == o.alpha;
        }
    };
    struct LayerDot {
        bool shown = false;
        double latitude = 0, longitude = 0, accuracy = 0;
        QPointF point;  // in the view, when the state was taken
        double ringRadius = 0;
        bool sameAs(const LayerDot& o) const
        {
            return shown == o.shown && latitude == o.latitude && longitude == o.longitude && accuracy == o.accuracy;
        }
    };
    void collectLayerState(const QRectF& worldRect, const QPointF& viewTopLeft, std::vector<LayerPin>& pins,
                           LayerDot& dot);
    QImage _layer;
    QRectF _layerRect;
    std::vector<char> _layerBlocks;  // blocks of the layer that hold something, row by row
    int _layerBlockColumns = 0;
    double _layerZoom = -1;
    quint64 _layerGeneration = 0;
    std::vector<LayerPin> _layerPins;
    std::vector<LayerPin> _pinScratch;
    LayerDot _layerDot;
    quint64 _overlayGeneration = 0;

    int _moveDepth = 0;         // gestures and animations in progress
    bool _moveStarted = false;  // regionWillChange sent for the current move
    bool _moveAnimated = false;
    bool _regionPending = false;
    QPointer<QAbstractAnimation> _animation;
    int _animationId = 0;
    bool _animating = false;
    QTimer* _wheelSettle = nullptr;
    bool _wheelMoving = false;
    double _wheelTurned = 0;  // points the wheel turned in this move, in (+) or out (-)
    QPointF _wheelPoint;      // where the wheel was last turned, in the view
    QPointF _panStartWorld;
    QElapsedTimer _lastTap;
    QPointF _lastTapPoint;
};

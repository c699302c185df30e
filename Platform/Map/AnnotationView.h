#pragma once

#include <QImage>
#include <QPointer>
#include <memory>

#include "Platform/Map/MapTapView.h"
#include "Platform/Map/PointAnnotation.h"
#include "Platform/UI/Image.h"

class MapView;

// The view of one pin on a map. Made (or taken back from the map's reuse queue by its reuse
// identifier) in the map delegate's viewForAnnotation; the map places it with its centre on the
// annotation's point moved by `centerOffset`. Without an image it draws the kit's red pin, whose
// tip marks the point. A tap selects it: the map tells its delegate and, when `canShowCallout`
// and the annotation has a title, shows the callout above it with the accessory views.
//
// Only what the pin draws takes a tap: its picture may be mostly transparent (a name and a
// marker in a wide frame), and a tap there belongs to what lies below. Where the drawn parts
// of several pins meet, the tap goes to the pin whose mark is nearest to it.
class AnnotationView : public MapTapView {
    Q_OBJECT
public:
    AnnotationView(std::shared_ptr<PointAnnotation> annotation, const QString& reuseIdentifier);
    ~AnnotationView() override;

    std::shared_ptr<PointAnnotation> annotation() const { return _annotation; }
    void setAnnotation(std::shared_ptr<PointAnnotation> annotation);
    QString reuseIdentifier() const { return _reuseIdentifier; }

    Image image() const { return _image; }
    // Also sizes the view to the image.
    void setImage(const Image& image);
    QPointF centerOffset() const { return _centerOffset; }
    void setCenterOffset(const QPointF& offset);

    bool canShowCallout() const { return _canShowCallout; }
    void setCanShowCallout(bool shows) { _canShowCallout = shows; }
    // Owned by the annotation view (they move into the callout while it shows).
    View* leftCalloutAccessoryView() const { return _left; }
    void setLeftCalloutAccessoryView(View* view);
    View* rightCalloutAccessoryView() const { return _right; }
    void setRightCalloutAccessoryView(View* view);

    // The part of the picture that marks the point (a marker under a name, say), in the view's
    // own points; a null rectangle is the whole picture.
    QRectF markRect() const { return _markRect.isNull() ? bounds() : _markRect; }
    void setMarkRect(const QRectF& rect) { _markRect = rect; }
    // A screen reader's press lands on the mark, where a finger chooses the station.
    QPointF accessibilityActivationPoint() const override;

    // Whether the pin draws at this point of its own (a pixel of its picture that is not
    // transparent).
    bool pointInside(const QPointF& point) const override;

    // Falls from above the map to its place when added.
    bool animatesDrop() const { return _animatesDrop; }
    void setAnimatesDrop(bool drops) { _animatesDrop = drops; }

    bool isSelected() const { return _selected; }

    // The size of the default pin, in points.
    static QSizeF defaultPinSize() { return QSizeF(22, 34); }

protected:
    // A pin is a button named by its annotation's title (a station's name).
    bool defaultIsAccessibilityElement() const override;
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;
    void drawContent(QPainter& painter) override;
    void tapped() override;

private:
    friend class MapView;
    void takeAccessory(View*& slot, View* view);
    // What the pin shows, rendered once at the screen's scale (the image, or the kit's pin).
    const QImage& devicePixels() const;

    std::shared_ptr<PointAnnotation> _annotation;
    QString _reuseIdentifier;
    Image _image;
    mutable QImage _pixels;  // _image at _pixelsScale pixels per point
    mutable double _pixelsScale = 0;
    QPointF _centerOffset;
    QRectF _markRect;
    bool _canShowCallout = false;
    bool _animatesDrop = false;
    bool _selected = false;
    bool _dropped = false;
    QPointer<View> _left;
    QPointer<View> _right;
    QPointer<MapView> _map;
};

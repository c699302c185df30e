#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <array>
#include <functional>
#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Transform.h"

class QPainter;
class QWidget;
class GestureRecognizer;
class Window;
class ViewWidget;
class ViewController;
class Image;
class AccessibilityElement;
struct KeyframeAnimation;

// How a view follows its superview's size changes (bit flags, as the phone platform has them).
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

// One touch (the mouse), in window coordinates; locationInView converts.
struct Touch {
    QPointF windowLocation;
    QPointF previousWindowLocation;
    int tapCount = 1;
    QPointF locationInView(const class View* view) const;
    QPointF previousLocationInView(const class View* view) const;
};

// A rectangle of the screen placed by its frame in points. Every view is backed by one widget
// of the toolkit, which it owns; the view tree owns its views (a superview owns its subviews).
//
// Differences to a phone worth knowing: a view never draws outside its superview (children are
// always clipped to their parent's rectangle; an Overlay draws outside it); frames are kept
// exactly but placed on whole points on screen; the only transform is a scale about the centre.
class View : public QObject {
    Q_OBJECT
public:
    explicit View(const QRectF& frame = QRectF());
    ~View() override;

    // Geometry, in points.
    QRectF frame() const { return _frame; }
    virtual void setFrame(const QRectF& frame);
    // Own coordinate system: origin (0, 0) except for scroll views, whose origin is the offset.
    QRectF bounds() const { return QRectF(_boundsOrigin, _frame.size()); }
    QPointF center() const { return _frame.center(); }
    void setCenter(const QPointF& center);
    double x() const { return _frame.x(); }
    double y() const { return _frame.y(); }
    double width() const { return _frame.width(); }
    double height() const { return _frame.height(); }
    QPointF origin() const { return _frame.topLeft(); }
    QSizeF size() const { return _frame.size(); }
    void setX(double x);
    void setY(double y);
    void setWidth(double width);
    void setHeight(double height);
    void setOrigin(const QPointF& origin);
    void setSize(const QSizeF& size);
    unsigned autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { _autoresizingMask = mask; }
    bool autoresizesSubviews() const { return _autoresizesSubviews; }
    void setAutoresizesSubviews(bool on) { _autoresizesSubviews = on; }

    // Conversions between coordinate systems; nullptr means the window.
    QPointF convertPointToView(const QPointF& point, const View* view) const;
    QPointF convertPointFromView(const QPointF& point, const View* view) const;
    QRectF convertRectToView(const QRectF& rect, const View* view) const;
    QRectF convertRectFromView(const QRectF& rect, const View* view) const;

    // Look.
    Color backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const Color& color);
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return _clipsToBounds; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double width);
    Color borderColor() const { return _borderColor; }
    void setBorderColor(const Color& color);
    Color shadowColor() const { return _shadowColor; }
    void setShadowColor(const Color& color);
    QSizeF shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(const QSizeF& offset);
    double shadowRadius() const { return _shadowRadius; }
    void setShadowRadius(double radius);
    double shadowOpacity() const { return _shadowOpacity; }
    void setShadowOpacity(double opacity);
    // Asks for drawContent again.
    void setNeedsDisplay();
    // The superview draws this view's content (its drawContent, in its frame) while painting
    // itself, and the view has no picture of its own on screen; it is still placed, hit and
    // touched as any view. For many small views that move together (the pins of a map), where a
    // picture each would cost more than the drawing. Background, border and subviews are not shown.
    bool isDrawnBySuperview() const { return _drawnBySuperview; }
    void setDrawnBySuperview(bool drawn);

    // A scale about the frame's centre. While it is set the view is drawn from a snapshot of
    // itself, scaled; touches and conversions follow it. Animatable in animateWithDuration.
    ViewTransform transform() const { return _transform; }
    void setTransform(const ViewTransform& transform);
    // The transform drawn now: the model value, or where a running animation has it.
    ViewTransform presentationTransform() const { return _shownTransform; }
    // Plays a key-frame animation of the scale over the drawn transform; the model transform
    // stays as it is and is drawn again when the animation ends (then `completion`). A newer
    // scale animation or setTransform ends a running one (completion with false).
    void addScaleAnimation(const KeyframeAnimation& animation,
                           const std::function<void(bool finished)>& completion = nullptr);

    // The view and its subviews as they look now (without its own transform), at `scale`
    // pixels per point. Works for a view in no window too (a picture built only to be drawn
    // elsewhere, like a map pin).
    Image renderToImage(double scale = 2.0);

    // Tags and the tree.
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // This view when its tag matches, else the first match depth-first among the subviews.
    View* viewWithTag(int tag) const;
    View* superview() const { return _superview; }
    const QList<View*>& subviews() const { return _subviews; }
    void addSubview(View* view);
    void insertSubviewAtIndex(View* view, int index);
    void insertSubviewBelowSubview(View* view, View* sibling);
    void insertSubviewAboveSubview(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    // Takes the view out of the tree. It stays alive, owned by its former superview, until it is
    // added somewhere again or deleted (with its former superview or by `delete`).
    void removeFromSuperview();
    void removeAllSubviews();
    bool isDescendantOfView(const View* view) const;
    // The window this view is in, or nullptr.
    Window* window() const;
    // The controller whose view this is, or nullptr.
    ViewController* viewController() const { return _viewController; }

    // Touches.
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);
    // The deepest visible, interactive view under the point (own coordinates), or nullptr.
    virtual View* hitTest(const QPointF& point);
    virtual bool pointInside(const QPointF& point) const;
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    QList<GestureRecognizer*> gestureRecognizers() const;
    // A touch goes to the view hit-tested under it. What a view does not handle it passes on to
    // its superview (the default of each method), as the phone's responder chain does.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
    // Asked when a recognizer of this view or of a superview wants to begin on a touch that
    // started on this view; controls refuse taps of their superviews.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer);
    // The mouse wheel over this view (`point` in own coordinates, `delta` in points). Answers
    // whether the view used it; otherwise it goes on to the enclosing scroll view.
    virtual bool wheelScrolled(const QPointF& point, const QPointF& delta)
    {
        (void)point;
        (void)delta;
        return false;
    }

    // A key of the keyboard while the focus is on this view or inside it (arrows, + and -):
    // answers whether the view used it; otherwise it goes on to the superview, then to the
    // window's own use (moving the focus).
    virtual bool keyPressed(int key, Qt::KeyboardModifiers modifiers)
    {
        (void)key;
        (void)modifiers;
        return false;
    }

    // For a view that stands over the screen until the rider answers it (an alert, a sheet, a
    // popover): closes it as its cancel would and answers true. The window asks its front-most
    // views first when the rider presses Escape or another way back, which then goes no further.
    virtual bool cancelByRider() { return false; }

    // Ends editing of any text input in this view's tree (hides the keyboard).
    bool endEditing(bool force = true);

    // Layout: layoutSubviews runs before the next drawing after setNeedsLayout or a size change.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();

    // Called after the view joined or left a superview / a window.
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View*) {}

    // Animations of frame, alpha and transform: the changes made inside `animations` move to their new
    // values over `duration` seconds. Tests make every animation instant (see Animation.h).
    enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    const std::function<void(bool finished)>& completion = nullptr);
    static void animateWithDuration(double duration, double delay, AnimationCurve curve,
                                    const std::function<void()>& animations,
                                    const std::function<void(bool finished)>& completion = nullptr);

    // ---- accessibility: what a screen reader says of this view, and what its press does. The
    // defaults come from the view's kind (a label's text, a button's title, a cell's labels
    // joined); a screen sets words of its own only where a picture carries the meaning.
    bool isAccessibilityElement() const;
    void setIsAccessibilityElement(bool element);
    QString accessibilityLabel() const;
    void setAccessibilityLabel(const QString& label);
    QString accessibilityValue() const;
    void setAccessibilityValue(const QString& value);
    QString accessibilityHint() const;
    void setAccessibilityHint(const QString& hint);
    unsigned accessibilityTraits() const;  // AccessibilityTrait flags
    void setAccessibilityTraits(unsigned traits);
    // Keeps this view and everything in it from the screen reader and the keyboard.
    bool accessibilityElementsHidden() const;
    void setAccessibilityElementsHidden(bool hidden);
    // While it shows, only this view is read and reached (an alert, a sheet, a chooser).
    virtual bool accessibilityViewIsModal() const { return false; }
    // Parts of what this view draws that are elements of their own, in reading order.
    virtual QList<AccessibilityElement*> accessibilityCustomElements() { return {}; }
    // A screen reader's press: a tap on the view, through the finger's own path (the same
    // recognizers, controls, delegates). Answers whether the view was there to be tapped.
    virtual bool accessibilityActivate();
    // Where that tap lands, in window coordinates: the middle of what shows of the view.
    virtual QPointF accessibilityActivationPoint() const;
    // A screen reader's long press ("show menu"): the long press of the view or of a superview.
    bool hasAccessibilityMenu() const;
    bool accessibilityShowMenu();
    // The words and kind given by the screen (opaque here).
    struct AccessibilitySettings;

    // The backing widget (for the layer itself and its test driver; never for screens).
    QWidget* widget() const;
    // A text input inside the view that takes the raw mouse events of touches on it (for the
    // layer itself).
    virtual QWidget* embeddedInputWidget() const { return nullptr; }

protected:
    // The defaults of the accessibility element: a view that takes taps of its own (an enabled
    // tap or long-press recognizer) is a button named by the texts inside it.
    virtual bool defaultIsAccessibilityElement() const;
    virtual QString defaultAccessibilityLabel() const;
    virtual QString defaultAccessibilityValue() const { return {}; }
    virtual unsigned defaultAccessibilityTraits() const;
    // The text this element shows changed: a listening screen reader hears of it.
    void accessibilityTextDidChange();

    // Draws this view's own content in its bounds (after the background, before subviews).
    virtual void drawContent(QPainter& painter);

private:
    friend class ViewWidget;
    friend class ViewController;
    friend class ScrollView;
    friend class TableView;
    friend class ViewAnimator;
    friend class Window;

    void attach(View* superview, int index);
    void detach();
    void placeWidget();
    void placeWidgetAt(const QRectF& frame);
    void showAlpha(double alpha);
    void showTransform(const ViewTransform& transform);
    void updateDrawingEffect();
    QPointF pointToSuperview(const QPointF& point) const;
    QPointF pointFromSuperview(const QPointF& point) const;
    void updateWidgetVisibility();
    void updateEffects();
    void applyFrame(const QRectF& frame, bool animatedByTransaction);
    void resizeSubviews(const QSizeF& oldSize);
    void paintShadowsOfSubviews(QPainter& painter);
    void setBoundsOrigin(const QPointF& origin);
    void notifyWindowChanged();

    QRectF _frame;
    QPointF _boundsOrigin;
    unsigned _autoresizingMask = AutoresizingNone;
    bool _autoresizesSubviews = true;
    Color _backgroundColor = Color::clearColor();
    double _alpha = 1.0;
    bool _hidden = false;
    bool _clipsToBounds = false;
    double _cornerRadius = 0;
    double _borderWidth = 0;
    Color _borderColor = Color::blackColor();
    Color _shadowColor = Color::blackColor();
    QSizeF _shadowOffset = QSizeF(0, -3);
    double _shadowRadius = 3;
    double _shadowOpacity = 0;
    int _tag = 0;
    bool _userInteractionEnabled = true;
    bool _drawnBySuperview = false;
    bool _isRoot = false;
    bool _windowOverlay = false;  // kept above the rest of its window (set by Window::addOverlay)
    bool _needsLayout = false;
    bool _layoutPosted = false;
    View* _superview = nullptr;
    QList<View*> _subviews;
    QList<QPointer<GestureRecognizer>> _recognizers;
    quint64 _frameGeneration = 0;
    quint64 _alphaGeneration = 0;
    quint64 _transformGeneration = 0;
    double _shownAlpha = 1.0;
    ViewTransform _transform;
    ViewTransform _shownTransform;
    std::function<void(bool)> _scaleAnimationCompletion;
    QPointer<ViewWidget> _widget;
    std::unique_ptr<AccessibilitySettings> _accessibility;  // only for views given words of their own
    ViewController* _viewController = nullptr;              // cleared by the controller, which deletes its view
};

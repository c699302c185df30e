/*
 * Places and moves a drawer view inside its parent, with PullDrawerGeometry working out every
 * resting point from the parent's size and the drawer's height. viewDidLoad sizes the view,
 * rebuilds that geometry and puts the drawer closed. The handle's pan and tap gestures and the
 * add, remove, show and hide calls all end in transformArrow. transformArrow records the state in
 * _drawState, swaps the handle image and calls the heir's bdMapViewDidUp or bdMapViewDidDown.
 */
#include "Classes/Services/BasePullViewController.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

// A missing parent yields an empty size, so the geometry can still be built.
QSizeF sizeOf(View* view)
{
    return view ? view->bounds().size() : QSizeF();
}

}  // namespace

// Until viewDidLoad, the geometry uses a height of 0 when none is given; viewDidLoad rebuilds it
// from the real frame.
BasePullViewController::BasePullViewController(View* parentView, std::optional<double> drawerHeight)
    : _parentView(parentView), _geometry(sizeOf(parentView), drawerHeight.value_or(0)), _drawerHeight(drawerHeight)
{
    _drawState = PullDrawerGeometry::Closed;
}

void BasePullViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The view is made here (not in the constructor) so that heirs' viewDidLoad runs too.
    QRectF frame = view()->frame();
    // The drawer spans the parent's width. Its height stays the view's own unless drawerHeight was
    // given.
    if (_parentView)
        frame.setWidth(_parentView->bounds().width());
    if (_drawerHeight)
        frame.setHeight(*_drawerHeight);
    view()->setFrame(frame);
    // Rebuilt after the frame is final, so every resting point matches the size just set.
    _geometry = PullDrawerGeometry(sizeOf(_parentView), frame.height());
    view()->setCenter(_geometry.downPoint());
    // Called after the frame is set, so the handle takes the drawer's final width.
    setUpPullHandle();
    view()->setBackgroundColor(Color::clearColor());
}

void BasePullViewController::setUpPullHandle()
{
    _mapHandle = new ImageView(QRectF(0, 0, view()->frame().width(), PullDrawerGeometry::kHandleHeight));
    _mapHandle->setImage(Image::named(QStringLiteral("drawer_handle_tra.png")));
    _mapHandle->setUserInteractionEnabled(true);
    auto* pan = new PanGestureRecognizer();
    pan->addTarget(this, &BasePullViewController::handlePan);
    pan->setDelegate(this);
    _mapHandle->addGestureRecognizer(pan);
    auto* tap = new TapGestureRecognizer();
    tap->addTarget(this, &BasePullViewController::handleTap);
    tap->setDelegate(this);
    _mapHandle->addGestureRecognizer(tap);
    view()->addSubview(_mapHandle);
}

void BasePullViewController::moveTo(const QPointF& center, double duration)
{
    // The view may be gone by the time the animation block runs; the weak pointer then skips the
    // move.
    QPointer<View> drawer(view());
    View::animateWithDuration(duration, [drawer, center] {
        if (drawer)
            drawer->setCenter(center);
    });
}

void BasePullViewController::addSelf()
{
    moveTo(_geometry.downPoint(), 0.3);
    transformArrow(PullDrawerGeometry::Closed);
}

void BasePullViewController::removeSelf()
{
    // Moves to the remove point, yet records Closed, so heirs hear bdMapViewDidDown.
    moveTo(_geometry.removePoint(), 0.3);
    transformArrow(PullDrawerGeometry::Closed);
}

void BasePullViewController::showMapView()
{
    moveTo(_geometry.upPoint(), 0.3);
    transformArrow(PullDrawerGeometry::Open);
}

void BasePullViewController::hideMapView()
{
    addSelf();
}

void BasePullViewController::transformArrow(int state)
{
    // The state is stored first, because changeMapHandle reads it back from _drawState.
    _drawState = state;
    changeMapHandle();
}

void BasePullViewController::changeMapHandle()
{
    transformArrowWithoutAnimation(_drawState);
}

void BasePullViewController::transformArrowWithoutAnimation(int state)
{
    if (_mapHandle) {
        const QRectF f = _mapHandle->frame();
        _mapHandle->setFrame(QRectF(f.x(), 0, f.width(), PullDrawerGeometry::kHandleHeight));
        _mapHandle->setImage(Image::named(state != PullDrawerGeometry::Open ? QStringLiteral("drawer_handle_tra.png")
                                                                            : QStringLiteral("drawer_handle.png")));
    }
    // Any state but Open counts as down. Heirs hear this on every call, even when the state is
    // unchanged.
    if (state != PullDrawerGeometry::Open)
        bdMapViewDidDown();
    else
        bdMapViewDidUp();
}

void BasePullViewController::handlePan(GestureRecognizer* recognizer)
{
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    View* parent = _parentView;
    // Each callback moves the drawer by the translation since the last callback and then zeroes
    // it. A drag of 10 points and then 5 gives moves of 10 and 5, not 10 and 15.
    const QPointF translation = pan->translationInView(parent);
    view()->setCenter(_geometry.dragged(view()->center(), translation.y()));
    pan->setTranslation(QPointF(), parent);
    if (pan->state() != GestureRecognizer::State::Ended)
        return;
    // On release, the geometry picks the state from where the drawer stopped and the state it had,
    // and the drawer eases to that state's resting point.
    const int state = _geometry.snapState(view()->center(), _drawState);
    const QPointF target = _geometry.restingPoint(state);
    QPointer<View> drawer(view());
    View::animateWithDuration(0.3, 0, View::AnimationCurve::EaseOut, [drawer, target] {
        if (drawer)
            drawer->setCenter(target);
    });
    transformArrow(state);
}

void BasePullViewController::handleTap(GestureRecognizer*)
{
    // A tap toggles: Closed opens and any other state closes. The move takes 0.5 s, slower than
    // the drag's 0.3 s snap.
    const int state = _drawState == PullDrawerGeometry::Closed ? PullDrawerGeometry::Open : PullDrawerGeometry::Closed;
    moveTo(_geometry.restingPoint(state), 0.5);
    transformArrow(state);
}

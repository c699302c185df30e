#pragma once

#include <QPointer>
#include <optional>

#include "Classes/App/BaseViewController.h"
#include "Classes/Services/PullDrawerGeometry.h"
#include "Platform/UI/GestureRecognizerDelegate.h"

class GestureRecognizer;
class ImageView;

// A drawer that lives at the bottom of a parent view: closed, only its 57-point handle shows;
// dragged or tapped on the handle, it slides up until its bottom lies on the parent's bottom.
// Heirs draw below the handle and hear each change through bdMapViewDidUp / bdMapViewDidDown.
//
//   auto* drawer = new EstaionMapViewController(parentView);
//   parentView->addSubview(drawer->view());                    // loads it, closed
//   drawer->showMapView();                                     // open it in code
class BasePullViewController : public BaseViewController, public GestureRecognizerDelegate {
    Q_OBJECT
public:
    // The drawer's height is its view's (the screen's unless `drawerHeight` is given).
    explicit BasePullViewController(View* parentView, std::optional<double> drawerHeight = std::nullopt);

    View* parentView() const { return _parentView; }
    int drawState() const { return _drawState; }
    const PullDrawerGeometry& geometry() const { return _geometry; }
    ImageView* mapHandle() const { return _mapHandle; }

    void addSelf();
    void removeSelf();
    void showMapView();
    void hideMapView();

protected:
    void viewDidLoad() override;

    void setUpPullHandle();
    void transformArrow(int state);
    void changeMapHandle();
    void transformArrowWithoutAnimation(int state);

    virtual void bdMapViewDidUp() {}
    virtual void bdMapViewDidDown() {}

    void handlePan(GestureRecognizer* recognizer);
    void handleTap(GestureRecognizer* recognizer);

private:
    void moveTo(const QPointF& center, double duration);

    QPointer<View> _parentView;
    PullDrawerGeometry _geometry;
    std::optional<double> _drawerHeight;
    int _drawState = PullDrawerGeometry::Closed;
    ImageView* _mapHandle = nullptr;
};

#include "Classes/Services/MapSelectPoiViewController.h"

#include "Classes/App/CUIToolkit.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Platform/Map/MapView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Toast.h"

namespace {

const QString kNoAddress = QStringLiteral("未找到街道信息");

// The address strip runs from edge to edge; its text keeps off the edges.
class AddressLabel : public Label {
public:
    using Label::Label;

protected:
    void drawTextInRect(QPainter& painter, const QRectF& rect) override
    {
        constexpr double kInset = 8;
        Label::drawTextInRect(painter, rect.adjusted(kInset, 0, -kInset, 0));
    }
};

}  // namespace

MapSelectPoiViewController::~MapSelectPoiViewController()
{
    if (_search)
        _search->setDelegate(nullptr);
}

void MapSelectPoiViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    const QRectF bounds = view()->bounds();
    _mapView = new MapView(QRectF(0, 0, bounds.width(), bounds.height()));
    _mapView->setZoomLevel(17);
    _mapView->setShowsUserLocation(true);
    view()->addSubview(_mapView);

    _labelAddress = new AddressLabel(QRectF(0, 0, bounds.width(), 20));
    _labelAddress->setTextColor(Color::blackColor());
    _labelAddress->setBackgroundColor(Color::whiteColor());
    _labelAddress->setFont(Font::systemFontOfSize(13));
    view()->addSubview(_labelAddress);

    // The pin's tip marks the map's centre.
    _pin = new ImageView(Image::named(QStringLiteral("icon_end_p")));
    const QPointF centre = _mapView->center();
    _pin->setCenter(QPointF(centre.x(), centre.y() - _pin->frame().height() / 2));
    view()->addSubview(_pin);

    _search = ReverseGeocoder::create();
}

void MapSelectPoiViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    initNavigationBar();
    auto* title = new Label(QRectF(0, 0, 100, 30));
    title->setFont(Font::systemFontOfSize(18));
    title->setTextColor(Color::blackColor());
    title->setBackgroundColor(Color::clearColor());
    title->setTextAlignment(TextAlignment::Center);
    title->setText(QStringLiteral("地图选点"));
    navigationItem()->setTitleView(title);
    _mapView->viewWillAppear();
    _mapView->setDelegate(this);
    _search->setDelegate(this);
    gotoUserLocationWithAnimation(false);
}

void MapSelectPoiViewController::viewWillDisappear(bool animated)
{
    BaseTitleClickableViewController::viewWillDisappear(animated);
    _mapView->viewWillDisappear();
    _mapView->setDelegate(nullptr);
    _search->setDelegate(nullptr);
    // No answer reaches the picker from now on: its question is cancelled, nothing waits for an
    // answer, and no request shows as running.
    _search->cancel();
    _completing = false;
    _askedNumber = 0;
    _geocoding.stop();
    stopLoadingView();
}

void MapSelectPoiViewController::initNavigationBar()
{
    if (NavigationController* nav = navigationController())
        nav->navigationBar()->setBarTintColor(Color::whiteColor());
    auto* done = new Button(QRectF(0, 0, 50, 26));
    done->setBackgroundImage(Image::named(QStringLiteral("bg_search_n")));
    done->setTitle(QStringLiteral("完成"));
    done->setTitleColor(Color::fromQColor(CUIToolkit::hexColor(QStringLiteral("#227dde"))));
    done->titleLabel()->setFont(Font::systemFontOfSize(14));
    done->addTarget(this, &MapSelectPoiViewController::onCompletedBtnClick, ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(BarButtonItem::initWithCustomView(done));
    setUpBarButtonWithType(BarButtonKindBackBlue, &MapSelectPoiViewController::dismiss);
}

void MapSelectPoiViewController::onCompletedBtnClick()
{
    // A tap while the picker slides out would ask from a picker that hears no answer: its place
    // has been handed back, or the rider went back.
    if (_completing || !isViewVisible())
        return;
    switch (centreAddress()) {
    case CentreAddress::Found: completeWithPoi(_poi); return;
    case CentreAddress::Asking: break;
    case CentreAddress::Unasked:
    case CentreAddress::NotFound:
        // The place of the last answer lies elsewhere, or was not found: the centre is asked
        // (again) rather than an older place handed back.
        if (!askCentreAddress()) {
            completeWithoutAddress();
            return;
        }
        break;
    }
    _completing = true;
    setUpLoadingViewWithText();
}

void MapSelectPoiViewController::completeWithPoi(const std::optional<TransferPoi>& poi)
{
    if (_callback) {
        const Callback callback = _callback;
        callback(poi);
    }
    dismiss();
}

void MapSelectPoiViewController::completeWithoutAddress()
{
    _completing = false;
    stopLoadingView();
    // With no address ever found there is no older place to mistake for this one: none is
    // handed back, as before the first address.
    if (!_poi) {
        completeWithPoi(std::nullopt);
        return;
    }
    Toast::showText(kNoAddress);
}

void MapSelectPoiViewController::dismiss()
{
    dismissViewControllerAnimated(true);
}

void MapSelectPoiViewController::gotoUserLocationWithAnimation(bool animated)
{
    auto* app = kavriAppDelegate::sharedDelegate();
    const double lat = app ? app->lat() : 1;
    const double lon = app ? app->lon() : 1;
    if (GeoCoordinate::hasFix(lat, lon))
        _mapView->setCenterCoordinate({lat, lon}, animated);
    else
        gotoCityCenter();
}

void MapSelectPoiViewController::gotoCityCenter()
{
    // Without a city record (or a readable centre) the map stays where it is.
    const std::optional<QStringList> pos = CurrenCityDBManager().getCurrentCityCenterPos();
    if (!pos || pos->size() < 2)
        return;
    bool latOk = false;
    bool lonOk = false;
    const double lat = pos->at(1).toDouble(&latOk);
    const double lon = pos->at(0).toDouble(&lonOk);
    if (!latOk || !lonOk)
        return;
    _mapView->setCenterCoordinate({lat, lon}, false);
}

bool MapSelectPoiViewController::askCentreAddress()
{
    const GeoCoordinate centre = _mapView->centerCoordinate();
    if (!_search->reverseGeocode(centre)) {
        _askedNumber = 0;
        _geocoding.stop();
        return false;
    }
    // The geocoder answers only its latest question: this one, from now on.
    _askedCentre = centre;
    _askedNumber = _search->latestNumber();
    _geocoding.start();
    return true;
}

MapSelectPoiViewController::CentreAddress MapSelectPoiViewController::centreAddress() const
{
    if (_askedNumber == 0 || _askedNumber != _search->latestNumber() || _askedCentre != _mapView->centerCoordinate())
        return CentreAddress::Unasked;  // the map has moved since (its change may not be told yet)
    if (_search->isAsking())
        return CentreAddress::Asking;
    return _found ? CentreAddress::Found : CentreAddress::NotFound;
}

void MapSelectPoiViewController::regionDidChangeAnimated(MapView*, bool)
{
    if (!askCentreAddress() && _completing)
        completeWithoutAddress();
}

void MapSelectPoiViewController::onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult& result,
                                                           int errorCode)
{
    _geocoding.stop();
    _found = errorCode == MapSearchNoError;
    if (!_found) {
        _labelAddress->setText(kNoAddress);
    } else {
        _labelAddress->setText(result.address);
        TransferPoi place;
        place.name = result.address;
        place.setType(TransferPoi::MapPlace);
        place.pos = QStringList{QString::number(result.location.longitude, 'f', 6),
                                QString::number(result.location.latitude, 'f', 6)};
        _poi = place;
    }
    if (!_completing)
        return;
    switch (centreAddress()) {
    case CentreAddress::Found:
        _completing = false;
        stopLoadingView();
        completeWithPoi(_poi);
        return;
    case CentreAddress::NotFound:
        _completing = false;
        stopLoadingView();
        Toast::showText(kNoAddress);
        return;
    case CentreAddress::Asking: return;
    case CentreAddress::Unasked:
        // The map still moved after the question (a glide running out): the answer is for a
        // place the pin has left, so the place where it stands now is asked.
        if (!askCentreAddress())
            completeWithoutAddress();
        return;
    }
}

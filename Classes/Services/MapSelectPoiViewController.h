#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/ReverseGeocoder.h"
#include "Platform/UI/NetworkActivityIndicator.h"

class ImageView;
class Label;
class MapView;

// The map point picker: the rider moves the map under a fixed pin; the strip at the top shows
// the address of the map's centre and "完成" hands that place (a TransferPoi of type 4) to the
// callback. The place handed back is always the one under the pin: while its address is on its
// way "完成" waits for it behind the loading box, and when it cannot be found the rider is told
// and stays. Only when no address ever came and none can be asked is none handed back.
// Presented modally in a navigation controller of its own; the back button dismisses it without
// a word, also while "完成" waits.
class MapSelectPoiViewController : public BaseTitleClickableViewController,
                                   public MapViewDelegate,
                                   public ReverseGeocoderDelegate {
    Q_OBJECT
public:
    using Callback = std::function<void(const std::optional<TransferPoi>& poi)>;

    MapSelectPoiViewController() = default;
    ~MapSelectPoiViewController() override;

    void setCallback(Callback callback) { _callback = std::move(callback); }

    MapView* mapView() const { return _mapView; }
    ReverseGeocoder* search() const { return _search.get(); }
    Label* labelAddress() const { return _labelAddress; }
    ImageView* pin() const { return _pin; }
    const std::optional<TransferPoi>& poi() const { return _poi; }

    void onCompletedBtnClick();
    void dismiss();

    void regionDidChangeAnimated(MapView* map, bool animated) override;
    void onGetReverseGeoCodeResult(ReverseGeocoder*, const ReverseGeoCodeResult& result, int errorCode) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void initNavigationBar();
    void gotoUserLocationWithAnimation(bool animated);
    void gotoCityCenter();

    enum class CentreAddress { Unasked, Asking, Found, NotFound };
    CentreAddress centreAddress() const;
    // Asks the address of the map's centre now; false when it cannot be asked.
    bool askCentreAddress();
    void completeWithPoi(const std::optional<TransferPoi>& poi);
    // No address of the centre can come: none is handed back before the first address ever
    // found, and after it the rider is told.
    void completeWithoutAddress();

    Callback _callback;
    MapView* _mapView = nullptr;
    std::unique_ptr<ReverseGeocoder> _search;
    Label* _labelAddress = nullptr;
    ImageView* _pin = nullptr;
    std::optional<TransferPoi> _poi;
    // The newest question: where it was asked, its number (0 when none could be asked) and what
    // came back (once the geocoder no longer asks it).
    GeoCoordinate _askedCentre;
    quint64 _askedNumber = 0;
    bool _found = false;
    bool _completing = false;  // "完成" waits for the centre's address
    NetworkActivityIndicator::Activity _geocoding;
};

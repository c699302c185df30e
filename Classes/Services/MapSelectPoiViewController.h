#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/Map/MapViewDelegate.h"
#include "Platform/Map/ReverseGeocoder.h"

class ImageView;
class Label;
class MapView;

// The map point picker: the rider moves the map under a fixed pin; the strip at the top shows
// the address of the map's centre and "完成" hands that place (a TransferPoi of type 4, or none
// before the first address came) to the callback. Presented modally in a navigation controller
// of its own; the back button dismisses it without a word.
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

    Callback _callback;
    MapView* _mapView = nullptr;
    std::unique_ptr<ReverseGeocoder> _search;
    Label* _labelAddress = nullptr;
    ImageView* _pin = nullptr;
    std::optional<TransferPoi> _poi;
};

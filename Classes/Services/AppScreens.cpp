#include "Classes/Services/AppScreens.h"

#include "Classes/App/SplashViewController.h"
#include "Classes/Bus/BusScreenMakers.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/BMKRouteSearchViewController.h"
#include "Classes/Services/FeedBackAddViewController.h"
#include "Classes/Services/FeedBackViewController.h"
#include "Classes/Services/MapSelectPoiViewController.h"
#include "Classes/Services/NoticeViewController.h"
#include "Classes/Services/ServiceScreens.h"
#include "Classes/Services/SettingViewController.h"

namespace AppScreens {

void install()
{
    SplashViewController::setHomeScreenMaker([] { return new TransferSearchViewController(); });
    BusScreenMakers::setSettingScreenMaker([] { return new SettingViewController(); });
    // The tool popover's error entry: the feedback form about the screen it came from.
    BusScreenMakers::setErrorReportScreenMaker([](const QString& correctError) {
        auto* form = new FeedBackAddViewController();
        form->popAction = true;
        form->correctError = correctError;
        form->view();  // its own title is set as the view loads; this one replaces it
        form->setTitleViewWithTitleTextWithoutIcon(QStringLiteral("纠错内容"));
        return form;
    });
    BusScreenMakers::setPointPickerMaker([](BusScreenMakers::PointPicked done) {
        auto* picker = new MapSelectPoiViewController();
        picker->setCallback(std::move(done));
        return picker;
    });
    BusScreenMakers::setWalkingRouteMaker([](double fromLat, double fromLon, double toLat, double toLon) {
        return new BMKRouteSearchViewController(fromLat, fromLon, toLat, toLon);
    });

    using ServiceScreens::Screen;
    ServiceScreens::setMaker(Screen::Settings, [] { return new SettingViewController(); });
    ServiceScreens::setMaker(Screen::TransferSearch, [] { return new TransferSearchViewController(); });
    ServiceScreens::setMaker(Screen::LineSearch, [] { return new LineSearchInputViewController(); });
    ServiceScreens::setMaker(Screen::FavouriteLines, [] { return new LineCollViewController(); });
    ServiceScreens::setMaker(Screen::NoticeList, [] { return new NoticeViewController(); });
    ServiceScreens::setMaker(Screen::FeedbackThreads, [] { return new FeedBackViewController(); });
    ServiceScreens::setMaker(Screen::FeedbackForm, [] { return new FeedBackAddViewController(); });
    ServiceScreens::setMaker(Screen::StationMap,
                             [] { return MapStationSearchViewController::initWithIsfromNearStation(false); });
    ServiceScreens::setMaker(Screen::NearbyStationMap,
                             [] { return MapStationSearchViewController::initWithIsfromNearStation(true); });
    ServiceScreens::setJourneyMaker([](const QString& from, const QString& to) {
        return Sta2StaSearchResultViewController::initWithKeyword(from, to);
    });
}

}  // namespace AppScreens

/*
 * Registers, in install, the makers ScreenMakers uses to build this app's screens, so code that
 * knows only ScreenMakers can open them. Two makers need more than a constructor:
 * makeStationNaming wraps the station search so that a named place returns the navigation to the
 * place search and is then reported, and findNearby runs a nearby-station query that deletes
 * itself once it answers or fails.
 */
#include "Classes/Services/AppScreens.h"

#include <QPointer>

#include "Classes/App/ScreenMakers.h"
#include "Classes/App/SplashViewController.h"
#include "Classes/Bus/FavouritePages.h"
#include "Classes/Bus/GetNearByStations.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/StationSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/BMKRouteSearchViewController.h"
#include "Classes/Services/FeedBackAddViewController.h"
#include "Classes/Services/FeedBackViewController.h"
#include "Classes/Services/MapSelectPoiViewController.h"
#include "Classes/Services/NoticeViewController.h"
#include "Classes/Services/POIsearchViewController.h"
#include "Classes/Services/SettingViewController.h"
#include "Classes/Services/SinaWeiboShareViewController.h"
#include "Platform/UI/NavigationController.h"

namespace AppScreens {

ViewController* makeStationNaming(const CustomPoi& poi, ScreenMakers::NamingDone done)
{
    auto* input = new StationSearchInputViewController();
    input->inputType = 0;
    input->customPoi = poi;
    // A guarded pointer, so the callback does not reach the search screen after it is gone.
    QPointer<StationSearchInputViewController> guard(input);
    input->callback = [guard, done](const QString&, const CustomPoi* named) {
        // A search ending without a named place does nothing: no navigation and no report.
        if (!named)
            return;
        // Copies first: going back releases the search, and this callback with it.
        const CustomPoi point = *named;
        const ScreenMakers::NamingDone tell = done;
        NavigationController* nav = guard ? guard->navigationController() : nullptr;
        if (nav) {
            const QList<ViewController*> stack = nav->viewControllers();
            for (ViewController* screen : stack) {
                // Pops to the first place search on the stack, without animation; with none, or no
                // navigation controller, the stack stays as it is and the place is still reported.
                if (qobject_cast<POIsearchViewController*>(screen)) {
                    nav->popToViewController(screen, false);
                    break;
                }
            }
        }
        // Called last, after the pop, with the copies made above.
        if (tell)
            tell(point);
    };
    return input;
}

ViewController* makeMicroblogShare(const QString& postStatusText)
{
    auto* screen = new SinaWeiboShareViewController();
    screen->postStatusText = postStatusText;
    return screen;
}

void findNearby(QObject* owner, double lon, double lat, ScreenMakers::NearbyAnswer answer)
{
    // Parented to owner, so the query is destroyed with the owner even if it never finishes.
    auto* query = new GetNearByStations();
    query->setParent(owner);
    QPointer<GetNearByStations> guard(query);
    query->setCallback([guard, answer](const Poi& poi) {
        // The answer comes first; the query is deleted only afterwards, with deleteLater, so it is
        // not freed inside its own callback.
        if (answer)
            answer(poi);
        if (guard)
            guard->deleteLater();
    });
    // A failed question leaves the owner's screen as it was; the question is over all the same.
    query->setFailCallback([guard] {
        if (guard)
            guard->deleteLater();
    });
    query->getPoiWithLon(lon, lat);
}

void install()
{
    // The home screen is the transfer search, the same screen as Screen::TransferSearch.
    SplashViewController::setHomeScreenMaker([] { return new TransferSearchViewController(); });
    // The tool popover's error entry: the feedback form about the screen it came from.
    ScreenMakers::setErrorReportScreenMaker([](const QString& correctError) {
        auto* form = new FeedBackAddViewController();
        form->popAction = true;
        form->correctError = correctError;
        form->view();  // its own title is set as the view loads; this one replaces it
        form->setTitleViewWithTitleTextWithoutIcon(QStringLiteral("纠错内容"));
        return form;
    });
    ScreenMakers::setMicroblogShareMaker(makeMicroblogShare);
    // The picker reports the chosen point through done, which it keeps.
    ScreenMakers::setPointPickerMaker([](ScreenMakers::PointPicked done) {
        auto* picker = new MapSelectPoiViewController();
        picker->setCallback(std::move(done));
        return picker;
    });
    ScreenMakers::setWalkingRouteMaker([](double fromLat, double fromLon, double toLat, double toLon) {
        // The arguments reach the route screen in the same order: start latitude and longitude,
        // then end latitude and longitude.
        return new BMKRouteSearchViewController(fromLat, fromLon, toLat, toLon);
    });

    using ScreenMakers::Screen;
    ScreenMakers::setMaker(Screen::Settings, [] { return new SettingViewController(); });
    ScreenMakers::setMaker(Screen::SettingsFromToolPopover, [] {
        auto* settings = new SettingViewController();
        // The popover variant differs from Screen::Settings only by isPover being set.
        settings->isPover = true;
        return settings;
    });
    ScreenMakers::setMaker(Screen::TransferSearch, [] { return new TransferSearchViewController(); });
    ScreenMakers::setMaker(Screen::LineSearch, [] { return new LineSearchInputViewController(); });
    ScreenMakers::setMaker(Screen::FavouriteLines, [] { return new LineCollViewController(); });
    // Inside the favourites container the pages open their screens on the container's stack.
    ScreenMakers::setMaker(Screen::FavouritePlaces, [] { return PoiCollViewController::initNavigationVC(nullptr); });
    ScreenMakers::setMaker(Screen::FavouriteJourneys,
                           [] { return Poi2PoiCollViewController::initNavigationVC(nullptr); });
    ScreenMakers::setMaker(Screen::NoticeList, [] { return new NoticeViewController(); });
    ScreenMakers::setMaker(Screen::FeedbackThreads, [] { return new FeedBackViewController(); });
    ScreenMakers::setMaker(Screen::FeedbackForm, [] { return new FeedBackAddViewController(); });
    // Both map screens are the same class; the flag alone tells the nearby-station one apart.
    ScreenMakers::setMaker(Screen::StationMap,
                           [] { return MapStationSearchViewController::initWithIsfromNearStation(false); });
    ScreenMakers::setMaker(Screen::NearbyStationMap,
                           [] { return MapStationSearchViewController::initWithIsfromNearStation(true); });
    // Station naming and the nearby query go through the functions above, so their copying and
    // self-deletion apply whenever ScreenMakers uses them.
    ScreenMakers::setStationNamingMaker(makeStationNaming);
    ScreenMakers::setNearbyQuery(findNearby);
    ScreenMakers::setJourneyMaker([](const QString& from, const QString& to) {
        // The journey screen is built from the two keywords in the order given.
        return Sta2StaSearchResultViewController::initWithKeyword(from, to);
    });
}

}  // namespace AppScreens

/*
 * Holds the app's screen factories in function-local statics. The enum-keyed makers share one
 * hash, and each other kind has a slot chosen by its std::function type. Every setter replaces
 * whatever was set before. Every make function calls its maker only when one is set, and otherwise
 * returns nullptr; findNearbyStations otherwise does nothing. A maker therefore has to be set
 * before its make call if that call is to produce a screen.
 */
#include "Classes/App/ScreenMakers.h"

#include <QHash>

#include "Platform/UI/NavigationController.h"

namespace ScreenMakers {
namespace {

// One slot per kind of maker (each kind has its own type).
template <class MakerType>
MakerType& slot()
{
    // The slot is keyed only by type, so two maker kinds with the same std::function type would
    // share one slot.
    static MakerType maker;
    return maker;
}

QHash<int, Maker>& makers()
{
    static QHash<int, Maker> table;
    return table;
}

}  // namespace

void setMaker(Screen screen, Maker maker)
{
    makers().insert(static_cast<int>(screen), std::move(maker));
}

ViewController* make(Screen screen)
{
    // value() on a missing key returns an empty Maker, so a screen with no maker yields nullptr.
    const Maker maker = makers().value(static_cast<int>(screen));
    return maker ? maker() : nullptr;
}

void pushSettingScreen(NavigationController* nav, bool fromToolPopover)
{
    if (!nav)
        return;
    // Pushed only when the maker returned a screen.
    if (ViewController* settings = make(fromToolPopover ? Screen::SettingsFromToolPopover : Screen::Settings))
        nav->pushViewController(settings, true);
}

void setErrorReportScreenMaker(ErrorReportMaker maker)
{
    slot<ErrorReportMaker>() = std::move(maker);
}

ViewController* makeErrorReportScreen(const QString& correctError)
{
    return slot<ErrorReportMaker>() ? slot<ErrorReportMaker>()(correctError) : nullptr;
}

namespace {
// Kept apart from slot<> because MicroblogShareMaker and ErrorReportMaker are the same type, and
// would otherwise overwrite each other.
MicroblogShareMaker& microblogShareMaker()
{
    static MicroblogShareMaker maker;
    return maker;
}
}  // namespace

void setMicroblogShareMaker(MicroblogShareMaker maker)
{
    microblogShareMaker() = std::move(maker);
}

ViewController* makeMicroblogShare(const QString& postStatusText)
{
    return microblogShareMaker() ? microblogShareMaker()(postStatusText) : nullptr;
}

void setPointPickerMaker(PointPickerMaker maker)
{
    slot<PointPickerMaker>() = std::move(maker);
}

ViewController* makePointPicker(PointPicked done)
{
    return slot<PointPickerMaker>() ? slot<PointPickerMaker>()(std::move(done)) : nullptr;
}

void setWalkingRouteMaker(WalkingRouteMaker maker)
{
    slot<WalkingRouteMaker>() = std::move(maker);
}

ViewController* makeWalkingRoute(double fromLat, double fromLon, double toLat, double toLon)
{
    return slot<WalkingRouteMaker>() ? slot<WalkingRouteMaker>()(fromLat, fromLon, toLat, toLon) : nullptr;
}

void setStationNamingMaker(StationNamingMaker maker)
{
    slot<StationNamingMaker>() = std::move(maker);
}

ViewController* makeStationNaming(const CustomPoi& poi, NamingDone done)
{
    return slot<StationNamingMaker>() ? slot<StationNamingMaker>()(poi, std::move(done)) : nullptr;
}

void setJourneyMaker(JourneyMaker maker)
{
    slot<JourneyMaker>() = std::move(maker);
}

ViewController* makeJourney(const QString& from, const QString& to)
{
    return slot<JourneyMaker>() ? slot<JourneyMaker>()(from, to) : nullptr;
}

void setNearbyQuery(NearbyQuery query)
{
    slot<NearbyQuery>() = std::move(query);
}

void findNearbyStations(QObject* owner, double lon, double lat, NearbyAnswer answer)
{
    // Without a query the answer callback is dropped and never called.
    if (slot<NearbyQuery>())
        slot<NearbyQuery>()(owner, lon, lat, std::move(answer));
}

}  // namespace ScreenMakers

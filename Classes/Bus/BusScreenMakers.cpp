/*
 * Holds one settable factory per kind of screen that the bus screens open, and builds screens
 * through it. Every make function returns null while its maker is unset, and a later set replaces
 * the earlier maker.
 */
#include "Classes/Bus/BusScreenMakers.h"

#include "Platform/UI/NavigationController.h"

namespace BusScreenMakers {
namespace {

// One slot per kind of maker (each kind has its own type).
template <class MakerType>
MakerType& slot()
{
    // A function-local static per template argument: the four maker types are distinct
    // std::function types, so each gets its own slot.
    static MakerType maker;
    return maker;
}

}  // namespace

void setSettingScreenMaker(Maker maker)
{
    slot<Maker>() = std::move(maker);
}

ViewController* makeSettingScreen()
{
    return slot<Maker>() ? slot<Maker>()() : nullptr;
}

void pushSettingScreen(NavigationController* nav)
{
    if (!nav)
        return;
    // Nothing is pushed when no maker is set.
    if (ViewController* settings = makeSettingScreen())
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

}  // namespace BusScreenMakers

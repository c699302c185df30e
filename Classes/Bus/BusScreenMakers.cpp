#include "Classes/Bus/BusScreenMakers.h"

#include "Platform/UI/NavigationController.h"

namespace BusScreenMakers {
namespace {

Maker& settingSlot()
{
    static Maker maker;
    return maker;
}

ErrorReportMaker& errorReportSlot()
{
    static ErrorReportMaker maker;
    return maker;
}

}  // namespace

void setSettingScreenMaker(Maker maker)
{
    settingSlot() = std::move(maker);
}

ViewController* makeSettingScreen()
{
    return settingSlot() ? settingSlot()() : nullptr;
}

void pushSettingScreen(NavigationController* nav)
{
    if (!nav)
        return;
    if (ViewController* settings = makeSettingScreen())
        nav->pushViewController(settings, true);
}

}  // namespace BusScreenMakers

namespace BusScreenMakers {

void setErrorReportScreenMaker(ErrorReportMaker maker)
{
    errorReportSlot() = std::move(maker);
}

ViewController* makeErrorReportScreen(const QString& correctError)
{
    return errorReportSlot() ? errorReportSlot()(correctError) : nullptr;
}

}  // namespace BusScreenMakers

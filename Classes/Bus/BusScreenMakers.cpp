#include "Classes/Bus/BusScreenMakers.h"

namespace BusScreenMakers {
namespace {

Maker& settingSlot()
{
    static Maker maker;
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

}  // namespace BusScreenMakers

#include "Classes/Services/AppScreens.h"

#include "Classes/App/SplashViewController.h"
#include "Classes/Bus/BusScreenMakers.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/SettingViewController.h"

namespace AppScreens {

void install()
{
    SplashViewController::setHomeScreenMaker([] { return new TransferSearchViewController(); });
    BusScreenMakers::setSettingScreenMaker([] { return new SettingViewController(); });
}

}  // namespace AppScreens

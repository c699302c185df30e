#include "Classes/Services/AppScreens.h"

#include "Classes/App/SplashViewController.h"
#include "Classes/Bus/BusScreenMakers.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/ServiceScreens.h"
#include "Classes/Services/SettingViewController.h"

namespace AppScreens {

void install()
{
    SplashViewController::setHomeScreenMaker([] { return new TransferSearchViewController(); });
    BusScreenMakers::setSettingScreenMaker([] { return new SettingViewController(); });

    using ServiceScreens::Screen;
    ServiceScreens::setMaker(Screen::Settings, [] { return new SettingViewController(); });
    ServiceScreens::setMaker(Screen::TransferSearch, [] { return new TransferSearchViewController(); });
    ServiceScreens::setMaker(Screen::LineSearch, [] { return new LineSearchInputViewController(); });
    ServiceScreens::setMaker(Screen::FavouriteLines, [] { return new LineCollViewController(); });
}

}  // namespace AppScreens

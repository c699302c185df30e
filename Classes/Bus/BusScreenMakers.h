#pragma once

#include <functional>

class ViewController;

// Screens of the later layers that the bus screens open: the app registers their makers at
// start (the settings screen lives above this layer). An unset maker opens nothing.
namespace BusScreenMakers {

using Maker = std::function<ViewController*()>;

void setSettingScreenMaker(Maker maker);
// A new settings screen, or none.
ViewController* makeSettingScreen();

}  // namespace BusScreenMakers

#pragma once

// Tells the lower layers which screens of the upper ones to open: the home screen the splash
// pushes, the settings screen of the line screens and the screens the service screens open.
// The process entry calls it once at start.
#include "Classes/App/ScreenMakers.h"

namespace AppScreens {

void install();

// What install() registers for the hub-point screens and the tile home.
// The station search in mode 0: the picked name goes to the hub point, the stack returns to the
// hub-point grid when it is on it, and then `done` hears of the named point.
ViewController* makeStationNaming(const CustomPoi& poi, ScreenMakers::NamingDone done);
// The microblog share screen with the text to post.
ViewController* makeMicroblogShare(const QString& postStatusText);
// One question to the nearby-station finder, living as a child of `owner` until it has answered.
void findNearby(QObject* owner, double lon, double lat, ScreenMakers::NearbyAnswer answer);

}  // namespace AppScreens

#pragma once

// Tells the lower layers which screens of the upper ones to open: the home screen the splash
// pushes and the settings screen of the line screens. The process entry calls it once at start.
namespace AppScreens {

void install();

}  // namespace AppScreens

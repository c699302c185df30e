#pragma once

class NavigationBar;
class View;

// The phone's way back: a drag that starts at the left edge of a navigation stack and goes
// right presses the navigation bar's back button, when the bar shows one.
namespace EdgeBackGesture {

// How far from the left edge (points) a drag may start.
constexpr double kEdgeWidth = 20;
// How far right it must go before it counts (points), unless it is a quick flick.
constexpr double kDistance = 60;

void install(View* stackView, NavigationBar* bar);

}  // namespace EdgeBackGesture

#pragma once

class TabBarController;
class ViewController;

// Optional callbacks of a tab-bar controller, for taps on the tab bar only (a selection made in
// code is not reported).
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(TabBarController*, ViewController*) { return true; }
    virtual void tabBarControllerDidSelectViewController(TabBarController*, ViewController*) {}
};

#pragma once

#include <QString>

// The navigation-bar buttons a screen asks for by number (BaseViewController::
// setUpBarButtonWithType). Screens may pass the number or the name; a number outside 0-17
// gives a right button without images.
enum BarButtonKind : int {
    BarButtonKindDrawer = 0,  // left: opens the side drawer
    BarButtonKindMore = 1,
    BarButtonKindBack = 2,  // left: the back button every screen gets
    BarButtonKindWeather = 3,
    BarButtonKindPullDown = 4,
    BarButtonKindEdit = 5,
    BarButtonKindAdd = 6,
    BarButtonKindRefresh = 7,
    BarButtonKindFinish = 8,
    BarButtonKindLogin = 9,
    BarButtonKindShare = 10,
    BarButtonKindHelp = 11,
    BarButtonKindMap = 12,
    BarButtonKindMapList = 13,
    BarButtonKindSettingAndCollect = 14,  // two buttons, made only with two actions
    BarButtonKindSetting = 15,
    BarButtonKindSearch = 16,
    BarButtonKindBackBlue = 17,  // left: the blue arrow, for screens on a white bar
};

// The images of a kind (names as Image::named takes them; empty for none) and its side.
struct BarButtonImages {
    QString normal;
    QString pressed;
    bool left = false;

    bool operator==(const BarButtonImages&) const = default;
};

BarButtonImages barButtonImagesForKind(int kind);

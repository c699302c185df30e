/*
 * Turns a bar-button kind number into the image names for its normal and pressed states and the
 * bar side it belongs on. BaseViewController::setUpBarButtonWithType builds the button from this:
 * it sets only the images whose names are not empty, and puts the item on the left when the flag
 * is set.
 */
#include "Classes/App/BarButtonKind.h"

BarButtonImages barButtonImagesForKind(int kind)
{
    // The switch is on a plain int, so any number, including ones outside the enum, lands in a
    // case or in default.
    switch (kind) {
    // The third field puts the button on the left. Only kinds 0, 2 and 17 set it; every other case
    // leaves it false and gives a right button. Names are passed as written, some with ".png" and
    // some without.
    case BarButtonKindDrawer: return {QStringLiteral("icon_more_n"), QStringLiteral("icon_more_p"), true};
    case BarButtonKindMore:
        return {QStringLiteral("barbutton_more_icon_normal.png"), QStringLiteral("barbutton_more_icon_selected.png")};
    case BarButtonKindBack: return {QStringLiteral("icon_back_n.png"), QStringLiteral("icon_back_p.png"), true};
    // Both states use the same image, so pressing the weather button shows no change of look.
    case BarButtonKindWeather: return {QStringLiteral("icon_weather_n.png"), QStringLiteral("icon_weather_n.png")};
    case BarButtonKindPullDown:
        return {QStringLiteral("barbutton_pulldown_icon_normal.png"),
                QStringLiteral("barbutton_pulldown_icon_selected.png")};
    case BarButtonKindEdit:
        return {QStringLiteral("barbutton_edit_icon_normal.png"), QStringLiteral("barbutton_edit_icon_selected.png")};
    case BarButtonKindAdd:
        return {QStringLiteral("barbutton_add_icon_normal.png"), QStringLiteral("barbutton_add_icon_selected.png")};
    case BarButtonKindRefresh:
        return {QStringLiteral("barbutton_refresh_icon_normal.png"),
                QStringLiteral("barbutton_refresh_icon_selected.png")};
    case BarButtonKindFinish:
        return {QStringLiteral("barbutton_finish_icon_normal.png"),
                QStringLiteral("barbutton_finish_icon_selected.png")};
    case BarButtonKindLogin:
        return {QStringLiteral("barbutton_login_icon_normal.png"), QStringLiteral("barbutton_login_icon_selected.png")};
    case BarButtonKindShare:
        return {QStringLiteral("barbutton_share_icon_normal.png"), QStringLiteral("barbutton_share_icon_selected.png")};
    case BarButtonKindHelp:
        return {QStringLiteral("barbutton_help_icon_normal.png"), QStringLiteral("barbutton_help_icon_selected.png")};
    case BarButtonKindMap:
        return {QStringLiteral("barbutton_map_icon_normal.png"), QStringLiteral("barbutton_map_icon_selected.png")};
    case BarButtonKindMapList:
        return {QStringLiteral("barbutton_maplist_icon_normal.png"),
                QStringLiteral("barbutton_maplist_icon_selected.png")};
    // Settings alone, as kind 15, is a right button; kind 14 builds its own settings button in the
    // three-argument setUpBarButtonWithType.
    case BarButtonKindSetting: return {QStringLiteral("icon_setting_n.png"), QStringLiteral("icon_setting_p.png")};
    case BarButtonKindSearch: return {QStringLiteral("bg_search_n"), QStringLiteral("bg_search_p")};
    // The empty pressed name makes makeBarButton skip the highlighted image, so the blue arrow
    // keeps one look while pressed.
    case BarButtonKindBackBlue: return {QStringLiteral("icon_back_blue"), QString(), true};
    // Empty names and left false: the caller makes a right button of size 0 x 0, because both
    // images are null.
    default:  // 14 and anything else: a right button without images
        return {};
    }
}

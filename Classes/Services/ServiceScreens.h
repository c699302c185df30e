#pragma once

#include <functional>

class ViewController;

// Screens of other parts of the app that the service screens open (the notice list, the
// feedback screens, the settings, the favourite pages, the bus screens, the share sheet). The
// app registers their makers at start; a screen whose maker is unset is not opened.
namespace ServiceScreens {

enum class Screen {
    NoticeList,
    FeedbackThreads,
    FeedbackForm,
    Settings,
    FavouritePlaces,
    FavouriteJourneys,
    FavouriteLines,
    LineSearch,
    StationMap,
    NearbyStationMap,
    TransferSearch,
};

using Maker = std::function<ViewController*()>;
void setMaker(Screen screen, Maker maker);
// A new screen, or none.
ViewController* make(Screen screen);

// Offers the app to friends from a screen (the share sheet); unset, nothing happens.
using ShareAction = std::function<void(ViewController* from)>;
void setShareAction(ShareAction action);
void share(ViewController* from);

}  // namespace ServiceScreens

#pragma once

#include <QString>

class ViewController;

// The screen of one line at one station, opened from a station's line rows.
namespace LineAtStation {

ViewController* make(int lid, int sid, const QString& lineName);

}  // namespace LineAtStation

#pragma once

// The rider's real-time settings as the app reads them. Each user default holds the row index
// of its choice list; an index outside the list has a reading of its own.
namespace BusSettings {

// The get-off reminder's distance in metres for the "notify" index: 0, 1, 2 give 100, 300,
// 500 m; any other index 0 m (the reminder then fires only at the station itself).
int notifyDistanceForIndex(int index);

// The same for the stored "notify" (0 while unset).
int getSettingDis();

}  // namespace BusSettings

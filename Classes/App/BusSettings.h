#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rider's real-time settings as the app reads them. Each user default holds the row index
// of its choice list; an index outside the list has a reading of its own. Every screen that
// reads or shows one of them goes through here, so what a setting shows is what it does.
namespace BusSettings {

// The user-default keys, in the order of the settings screens' rows.
inline constexpr const char* kRefreshTime = "refresh_time";
inline constexpr const char* kMode = "mode";
inline constexpr const char* kNum = "num";
inline constexpr const char* kNotify = "notify";
// The key of a settings row (0-3); empty for another row.
QString keyOfSettingIndex(int index);

// ---- refresh interval of the line screens
// The stored value as the line screens take it: a number read as a float and truncated; 0, 1,
// 2 give 5, 15, 30 s; anything else (3, -1, a text that is no number) 5 s.
int refreshIntervalForStored(const QString& stored);
int refreshTimeInterval();
// The row of {5, 15, 30} s the interval is.
int refreshRow();

// ---- how the boarding reminder sounds: 0 system sound, 1 the app's sound, 2 vibration,
// 3 silent; any other stored value is silent.
int modeForIndex(int index);
int getSettingMode();

// ---- how many stations before the rider's the boarding reminder starts: the stored 0-2 give
// 1-3; anything else reads as 0 (1 station).
int numForIndex(int index);
int getSettingNum();

// ---- the get-off reminder's distance in metres for the "notify" index: 0, 1, 2 give 100,
// 300, 500 m; any other index 0 m (the reminder then fires only at the station itself).
int notifyDistanceForIndex(int index);
// The same for the stored "notify" (0 while unset).
int getSettingDis();

// ---- what the settings screens show
// The rows of the choice list of a setting (0-3), in order; empty for another index.
QStringList choiceRows(int settingIndex);
// The row of that list the stored value reads as; -1 when none does (a "notify" outside 0-2).
int currentChoiceRow(int settingIndex);
// The value text of a settings row from the stored integers, showing what the readings do.
QString valueTextForSetting(int settingIndex, int stored);
QString valueTextForSetting(int settingIndex);
// The row titles "Setting0"-"Setting3" and the screen title "Setting", localised.
QString settingTitle(int settingIndex);
// Both settings screens' rows: the four titles, then the four value texts.
QList<QStringList> settingRows();

}  // namespace BusSettings

#pragma once

#include <QJsonArray>
#include <QList>
#include <QStringList>

#include "Classes/Data/Model/CustomPoi.h"

namespace HubPointRules {

// The station names of a server hub point's "sta": texts as they are, numbers written out as
// text; anything else (lists, objects, null) is skipped.
QStringList stationsOf(const QJsonArray& sta);

// The four kinds of the rider's own place, named by the resource list in order (home, work,
// school, other: types 5, 6, 4, 7). A list with fewer names leaves the missing ones empty.
QList<CustomPoi> ownPlaceKinds(const QStringList& names);
// The resource "CustomPoiType" (a property list holding an array of texts).
QStringList customPoiTypeNames();

// Where a new own place goes: just before the add tile when the list ends with one, else last.
int insertionIndex(const QList<CustomPoi>& tiles);

}  // namespace HubPointRules

#pragma once

#include <QtGlobal>

#include "tools/citysim/City.h"

namespace citysim {

constexpr int kDefaultLineDirections = 80;
constexpr int kDefaultStations = 600;

// Station groups sit one to a cell of a square grid (row by row from the south-west, the
// grid as wide as the square root of the group count), about 500 m apart.
constexpr double kCellLat = 0.0045;
constexpr double kCellLon = 0.0050;
int gridSide(int groupCount);

// Draws 嵘洲 from a seed: `stations` physical stops (about two per station name), about
// `lineDirections` line directions in outbound/back pairs over them, and the city's notices,
// places, hub points and the list of other cities. Deterministic for a seed; indexed and
// ready to serve. 2,000 directions over 20,000 stops take well under a second.
City generateCity(quint64 seed, int lineDirections = kDefaultLineDirections, int stations = kDefaultStations);

}  // namespace citysim

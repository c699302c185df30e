#pragma once

namespace citysim {

class City;
class Rng;

// The parts of the city beside its network, drawn after the lines (they refer to stations).
void addNotices(City& city, Rng& rng);
void addPlaces(City& city, Rng& rng);
void addHubPoints(City& city);
void addAreaList(City& city);

}  // namespace citysim

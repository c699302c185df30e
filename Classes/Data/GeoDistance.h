#pragma once

// The distance between two positions as every screen of the app measures it: metres on a sphere
// of radius 6378137 m, arguments in degrees (latitude, then longitude, of each point).
namespace GeoDistance {

double getDisFromLat1(double lat1, double lon1, double lat2, double lon2);

}  // namespace GeoDistance

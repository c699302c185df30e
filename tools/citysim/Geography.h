#pragma once

#include <QList>
#include <QString>
#include <limits>
#include <memory>

#include "tools/citysim/City.h"

namespace citysim {

struct GeoPoint {
    double lon = 0;
    double lat = 0;
};

struct GeoBounds {
    double minLon = 0;
    double minLat = 0;
    double maxLon = 0;
    double maxLat = 0;

    bool contains(const GeoPoint& p) const
    {
        return p.lon >= minLon && p.lon <= maxLon && p.lat >= minLat && p.lat <= maxLat;
    }
    bool intersects(const GeoBounds& o) const
    {
        return minLon <= o.maxLon && o.minLon <= maxLon && minLat <= o.maxLat && o.minLat <= maxLat;
    }
    void add(const GeoPoint& p);
    static GeoBounds around(const QList<GeoPoint>& points);
};

enum class StreetKind { Main = 0, Secondary = 1, Lane = 2 };

// A crossing or a bend of the street network. (u, v) is its place on the city's grid in cell
// units (u eastwards, v northwards; the stations sit at whole numbers).
struct StreetNode {
    GeoPoint pos;
    double u = 0;
    double v = 0;
    QList<int> edges;
};

// One walkable piece of street between two neighbouring nodes.
struct StreetEdge {
    int a = 0;
    int b = 0;
    int street = 0;
    double metres = 0;
    double alongA = 0;  // metres from the street's start (where its numbering begins) at a and b
    double alongB = 0;
    bool bridge = false;
};

// A named street: one or more runs of nodes (a river or a park can cut it).
struct Street {
    QString name;
    StreetKind kind = StreetKind::Main;
    bool arterial = false;  // a main road drawn at city zooms too
    QList<QList<int>> pieces;
    GeoBounds bounds;
};

// A park, a lake, the river and its green banks, the built-up area.
struct MapArea {
    QString name;
    QList<GeoPoint> outline;
    GeoPoint labelAt;
    GeoBounds bounds;
};

struct District {
    QString name;
    GeoPoint labelAt;
    double u = 0;  // its seat on the grid
    double v = 0;
};

// A place the search finds: a station, a park or a building along a street.
struct MapPlace {
    QString uid;
    QString name;
    QString category;
    QString address;
    GeoPoint pos;
};

struct StationDot {
    QString name;
    GeoPoint pos;
};

// The streets one line direction drives along, stop to stop.
struct LinePath {
    LineKind kind = LineKind::Regular;
    QList<GeoPoint> points;
    GeoBounds bounds;
};

// The nearest point on a street.
struct StreetSnap {
    int edge = -1;
    double t = 0;  // 0 at the edge's node a, 1 at b
    GeoPoint pos;
    double metres = std::numeric_limits<double>::infinity();

    bool found() const { return edge >= 0; }
};

struct Address {
    QString province;
    QString city;
    QString district;
    QString street;
    QString streetNumber;  // "128号"
    QString text;          // "嵘洲市嵘城区中山东路128号"
};

// The city drawn around the stations: a grid of main roads through the stations, streets
// between them and lanes in the old town, a river with bridges, parks, districts and the
// places along the streets. Built from the city alone, so one seed gives one map.
class Geography {
public:
    static std::unique_ptr<Geography> build(const City& city);

    // Farther than this from any street a point is off the map.
    static constexpr double kOffMapMetres = 2000;

    QString province;  // "福建省"
    QString cityName;  // "嵘洲市"
    QString shortName; // "嵘洲"
    GeoPoint centre;

    QList<StreetNode> nodes;
    QList<StreetEdge> edges;
    QList<Street> streets;
    MapArea urban;       // the built-up area
    MapArea river;       // water
    MapArea riverBanks;  // the green strips along it
    QList<GeoPoint> riverLine;
    QList<MapArea> parks;
    QList<MapArea> lakes;
    QList<MapArea> buildings;  // footprints, unnamed
    QList<District> districts;
    QList<MapPlace> places;
    QList<StationDot> stations;
    QList<LinePath> linePaths;
    GeoBounds bounds;  // everything drawn

    // The nearest street point; none farther than kOffMapMetres.
    StreetSnap nearestStreet(const GeoPoint& p) const;
    // The district of a point on the grid.
    const District& districtAt(double u, double v) const;
    // Off the map (no street within kOffMapMetres): an empty address.
    Address reverseGeocode(const GeoPoint& p) const;

    // Grid place (cell units) to coordinate, a smooth surface through the stations.
    GeoPoint at(double u, double v) const;

    // Indexes the edges for nearestStreet(); for a street graph filled in by hand.
    void indexEdges();

private:
    friend class GeographyBuilder;

    int _side = 1;
    int _groupCount = 0;
    QList<GeoPoint> _cells;  // station group centres, by cell
    double _riverRow = 0;    // the river runs between this row and the next
    double _riverPhase = 0;

    // Buckets of edges for nearest-street look-ups.
    double _bucketDeg = 0.0025;
    GeoBounds _bucketArea;
    int _bucketCols = 1;
    int _bucketRows = 1;
    QList<QList<int>> _buckets;

    GeoPoint cellCentre(int i, int j) const;
    double riverCentreV(double u) const;
};

// Local plane metres east and north of `origin`; good to a few metres over a city.
double eastMetres(const GeoPoint& origin, const GeoPoint& p);
double northMetres(const GeoPoint& origin, const GeoPoint& p);
// Compass bearing from a to b, degrees clockwise from north in [0, 360).
double bearingDegrees(const GeoPoint& a, const GeoPoint& b);

}  // namespace citysim

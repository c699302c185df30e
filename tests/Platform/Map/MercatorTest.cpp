/*
 * Tests for Mercator tile math and the small map value types: latitude and longitude to tile
 * numbers at several zooms, round trips through world points, TMS row flipping, tile ancestors,
 * ground size of a point, the tile zoom for a screen scale, the GPS fix check, bearing to
 * direction and splitting seconds into a duration. Most tests walk a table of cases and print the
 * inputs when a case fails.
 */
#include <gtest/gtest.h>

#include "Platform/Map/MapSearchTypes.h"
#include "Platform/Map/Mercator.h"

namespace {

TEST(MercatorTest, TilesOfKnownPlaces)
{
    // Tile numbers computed with the usual slippy-map formula, outside this code.
    struct Case {
        double lat, lon;
        int z, x, y;
    } cases[] = {
        {51.5074, -0.1278, 10, 511, 340},      {39.9042, 116.4074, 10, 843, 388},
        {30.2741, 120.1551, 12, 3415, 1686},   {30.2741, 120.1551, 17, 109283, 53961},
        {-33.8688, 151.2093, 15, 30147, 19663}, {0.0001, 0.0001, 1, 1, 0},
        {89.9, -180, 3, 0, 0},                 {-89.9, 179.999, 3, 7, 7},
    };
    for (const Case& c : cases) {
        const TileId t = Mercator::tileFor({c.lat, c.lon}, c.z);
        EXPECT_EQ(t, (TileId{c.z, c.x, c.y})) << c.lat << "," << c.lon << " z" << c.z;
    }
}

TEST(MercatorTest, WorldPointsRoundTripAndTileRows)
{
    const GeoCoordinate c{30.2741, 120.1551};
    for (double z : {3.0, 12.5, 18.0}) {
        // The round trip must hold within 1e-9 degrees at a fractional zoom such as 12.5 as well
        // as at whole zooms.
        const GeoCoordinate back = Mercator::coordinateAt(Mercator::worldPoint(c, z), z);
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
    // At zoom 0 the equator and the prime meridian map to (128, 128).
    EXPECT_EQ(Mercator::worldPoint({0, 0}, 0), QPointF(128, 128));
    // The TMS row counts from the bottom: at zoom 3 there are 8 rows, so row 0 becomes 8 - 1 - 0 =
    // 7.
    EXPECT_EQ((TileId{3, 1, 0}).tmsRow(), 7);
    // Going up five levels shifts x and y right by 5: 109283 >> 5 = 3415 and 53961 >> 5 = 1686.
    EXPECT_EQ((TileId{17, 109283, 53961}).ancestor(5), (TileId{12, 3415, 1686}));
    // About 1.19 m a point at zoom 17 on the equator.
    EXPECT_NEAR(Mercator::metresPerPoint(0, 17), 1.194, 0.001);
}

TEST(MercatorTest, TileZoomForTheScreen)
{
    struct Case {
        double mapZoom, scale;
        int tileZoom;
    } cases[] = {{17, 2, 18}, {16.4, 2, 17}, {16.6, 2, 18}, {18, 2, 19}, {3, 1, 3}, {18, 4, 19}};
    for (const Case& c : cases)
        EXPECT_EQ(Mercator::tileZoomFor(c.mapZoom, c.scale, 19), c.tileZoom) << c.mapZoom;
}

TEST(GeoCoordinateTest, HasFixOnlyWithBothValuesAboveOne)
{
    struct Case {
        double lat, lon;
        bool fix;
    } cases[] = {{30.2, 120.1, true}, {1, 1, false}, {1.0001, 1.0001, true}, {30.2, 1, false},
                 {1, 120.1, false},   {0, 0, false}, {-33.8, 151.2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GeoCoordinate::hasFix(c.lat, c.lon), c.fix) << c.lat << "," << c.lon;
}

TEST(MapSearchTypesTest, DirectionIsTheBearingInThirtyDegreeSteps)
{
    struct Case {
        double bearing;
        int direction;
    } cases[] = {{0, 0}, {29.9, 0}, {30, 1}, {90, 3}, {95, 3}, {359, 11}, {360, 0}, {-30, 11}, {720.5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(directionFromBearing(c.bearing), c.direction) << c.bearing;
}

TEST(MapSearchTypesTest, DurationSplitsSeconds)
{
    // 90061 = 86400 + 3600 + 60 + 1, so each unit comes out as 1.
    const RouteDuration d = RouteDuration::fromSeconds(90061);
    EXPECT_EQ(d.dates, 1);
    EXPECT_EQ(d.hours, 1);
    EXPECT_EQ(d.minutes, 1);
    EXPECT_EQ(d.seconds, 1);
    const RouteDuration walk = RouteDuration::fromSeconds(960);
    // 960 s is 16 minutes, checked as hours * 60 + minutes so it holds however the split is made.
    EXPECT_EQ(walk.hours * 60 + walk.minutes, 16);
    // A negative length gives zero seconds.
    EXPECT_EQ(RouteDuration::fromSeconds(-5).seconds, 0);
}

}  // namespace

/*
 * Tests MapManager's start and stop, and MapLocationService turning device fixes into UserLocation
 * values for a delegate. AppDelegateStandIn records every network state and user location it
 * receives. MapLocationService is built while FakeLocationService::Install is alive, so its device
 * is a fake that the test drives directly.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "Platform/Location/testing/FakeLocationService.h"
#include "Platform/Map/MapLocationService.h"
#include "Platform/Map/MapManager.h"
#include "tests/support/TestSupport.h"

namespace {

class AppDelegateStandIn : public QObject, public MapGeneralDelegate, public MapLocationServiceDelegate {
public:
    QList<int> networkStates;
    QList<UserLocation> locations;
    void onGetNetworkState(int state) override { networkStates.append(state); }
    void didUpdateUserLocation(const UserLocation& location) override { locations.append(location); }
};

TEST(MapManagerTest, StartsOnceAndStops)
{
    AppDelegateStandIn delegate;
    MapManager manager;
    EXPECT_FALSE(manager.isStarted());
    EXPECT_TRUE(manager.start(&delegate));
    // A second start() also returns true, yet only one network state, 0, is ever reported. stop()
    // succeeds only the first time.
    EXPECT_TRUE(manager.start(&delegate));
    EXPECT_TRUE(manager.isStarted());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !delegate.networkStates.isEmpty(); }));
    EXPECT_EQ(delegate.networkStates, (QList<int>{0}));
    EXPECT_TRUE(manager.stop());
    EXPECT_FALSE(manager.stop());
    EXPECT_FALSE(manager.isStarted());
}

TEST(MapLocationServiceTest, FixesAndTheNoFixStateReachTheDelegateAsUserLocations)
{
    FakeLocationService::Install install;
    AppDelegateStandIn delegate;
    MapLocationService service;
    FakeLocationService* device = install.last();
    ASSERT_NE(device, nullptr);
    service.setDelegate(&delegate);
    service.startUserLocationService();
    EXPECT_TRUE(device->isStarted());
    EXPECT_TRUE(service.isUserLocationServiceStarted());

    // Deliveries reach the delegate within the call; the size is checked with no wait. A fix
    // becomes an updating location with the same coordinates, while the no-fix becomes 0, 0 and
    // leaves the stored location invalid.
    device->deliverFix(30.2741, 120.1551);
    device->deliverNoFix();
    ASSERT_EQ(delegate.locations.size(), 2);
    EXPECT_EQ(delegate.locations.at(0).latitude(), 30.2741);
    EXPECT_EQ(delegate.locations.at(0).longitude(), 120.1551);
    EXPECT_TRUE(delegate.locations.at(0).updating);
    EXPECT_EQ(delegate.locations.at(1).latitude(), 0.0);
    EXPECT_EQ(delegate.locations.at(1).longitude(), 0.0);
    EXPECT_FALSE(service.userLocation().location.valid);

    // Stopping the map service stops the device as well.
    service.stopUserLocationService();
    EXPECT_FALSE(device->isStarted());
    device->deliverFix(30.3, 120.2);  // stopped: nothing arrives
    EXPECT_EQ(delegate.locations.size(), 2);
}

}  // namespace

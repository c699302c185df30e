#pragma once

#include "Classes/Bus/MapStationSearchViewController.h"
#include "tests/Bus/BusFixture.h"

// The station map pushed on the fixture's navigation, opened on a rider near a stop.
class StationMapTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        DataContext::setIsNewDB(true);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        DataContext::setCurrentLat(0);
        DataContext::setCurrentLon(0);
        DataContext::setIsNewDB(false);
        BusFixture::TearDown();
    }
    // The rider a few steps from a stop of line `index`, the map opened on the rider.
    MapStationSearchViewController* openNear(int stop)
    {
        const citysim::Stop& s = sim->city().stops[stop];
        DataContext::setCurrentLat(s.lat + 0.0002);
        DataContext::setCurrentLon(s.lon);
        auto* screen = MapStationSearchViewController::initWithIsfromNearStation(true);
        nav->pushViewController(screen, false);
        ui->pump(20);
        return screen;
    }
    bool waitForRows(MapStationSearchViewController* screen)
    {
        return ui->pumpUntil([&] { return !screen->dataSource().isEmpty(); }, 5000);
    }
    QString nameOf(int stop) const { return sim->city().groups[sim->city().stops[stop].group].name; }
};

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Classes/App/StaticDataImport.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Services/AppScreens.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/BusMotion.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/CitySim.h"
#include "tools/citysim/StaticDocument.h"

// Moves the simulator's clock on, ten seconds at a time, to the first moment when no bus of the
// line is within two stops of the one at `position`: no boarding reminder then covers a
// line-at-station screen opened there.
inline void moveToAQuietMoment(citysim::CitySim& sim, const citysim::LineDirection& line, int position)
{
    for (int step = 0; step < 360; ++step) {
        const QList<citysim::BusState> buses = citysim::busesOnLine(sim.city(), line, sim.clock().now());
        const int gap = citysim::nearestApproach(buses, position + 1).latest;
        if (gap < 0 || gap >= 2)
            return;
        sim.clock().advance(10);
    }
}

// The city's simulator on free ports with its clock stopped, the city as the app's current one
// with its static data imported, and a window whose navigation starts at a plain screen.
class BusFixture : public ::testing::Test {
protected:
    static std::shared_ptr<const citysim::City> sharedCity()
    {
        static const auto city = std::make_shared<const citysim::City>(citysim::generateCity(7, 12, 80));
        return city;
    }

    void SetUp() override
    {
        citysim::SimOptions options;
        options.control = false;
        options.clockSpeed = 0;
        sim = std::make_unique<citysim::CitySim>(options, sharedCity());
        ASSERT_TRUE(sim->start());
        sim->clock().setTimeOfDay(9 * 3600);
        savedConfig = Config::shared();
        Config::setShared(sim->appConfig());
        const QString code = sim->city().code;
        AreaDetail city;
        city.code = code;
        city.name = sim->city().name;
        city.api.url = sim->baseUrl(citysim::SimServer::City);
        city.api.auth = sim->secrets().encipheredCityCredential();
        city.is_current = true;
        CurrenCityDBManager manager;
        manager.saveCity(city);
        manager.updateCurrentCityWithCode(code);
        DataContext::setCurrentCityCode(code);
        ASSERT_EQ(StaticDataImport::importBody(citysim::buildStaticDocument(sim->city()), code),
                  StaticDataImport::Outcome::Complete);
        AppScreens::install();
        root = new ViewController();
        root->setTitle(QStringLiteral("root"));
        nav = NavigationController::initWithRootViewController(root);
        window = std::make_unique<Window>();
        window->setRootViewController(nav);
        ui = std::make_unique<UIDriver>(window.get());
    }

    void TearDown() override
    {
        ui.reset();
        window.reset();
        TestSupport::waitUntil([] { return false; }, 20);
        DataContext::setCurrentCityCode(QString());
        Config::setShared(savedConfig);
        sim.reset();
    }

    // The line direction of the simulated city with this index, its static id as the app's
    // database knows it.
    const citysim::LineDirection& line(int index) const { return sim->city().lines[index]; }

    void moveToAQuietMoment(int lineIndex, int position) { ::moveToAQuietMoment(*sim, line(lineIndex), position); }

    QList<citysim::LogEntry> requests(const char* endpoint) const
    {
        return sim->log().entriesFor(QString::fromLatin1(endpoint));
    }

    bool waitForRequests(const char* endpoint, int count, int timeoutMs = 5000)
    {
        return ui->pumpUntil([&] { return requests(endpoint).size() >= count; }, timeoutMs);
    }

    TestSupport::ScopedAppHome home;
    Config savedConfig;
    std::unique_ptr<citysim::CitySim> sim;
    std::unique_ptr<Window> window;
    std::unique_ptr<UIDriver> ui;
    NavigationController* nav = nullptr;
    ViewController* root = nullptr;
};

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Classes/App/SplashViewController.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/testing/FakeApplication.h"
#include "Platform/Location/testing/FakeLocationService.h"
#include "Platform/Share/testing/FakeAnalyticsClient.h"
#include "Platform/UI/NavigationController.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/CitySim.h"

// The names of the hub points the application delegate holds, in order.
inline QStringList hubPointNames(const kavriAppDelegate& app)
{
    QStringList names;
    for (const CustomPoi& poi : app.systemPois())
        names.append(poi.name());
    return names;
}

// A fresh installation of the app, the local simulator on free ports with the app configured
// for it, and the app launched as the system launches it.
class LaunchFixture : public ::testing::Test {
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
        sim = std::make_unique<citysim::CitySim>(options, sharedCity());
        ASSERT_TRUE(sim->start());
        savedConfig = Config::shared();
        Config::setShared(sim->appConfig());
        Application::setShared(&application);
        AnalyticsClient::setShared(&analytics);
        SplashViewController::setWaitSeconds(0.05);
        DataContext::setCurrentCityCode(QString());
    }

    void TearDown() override
    {
        quit();
        SplashViewController::setWaitSeconds(3.0);
        AnalyticsClient::setShared(nullptr);
        Application::setShared(nullptr);
        Config::setShared(savedConfig);
        DataContext::setCurrentCityCode(QString());
        sim.reset();
    }

    kavriAppDelegate& launch()
    {
        delegate = std::make_unique<kavriAppDelegate>();
        application.launch(delegate.get());
        return *delegate;
    }

    // Ends the running app once its background work is done, as the process would end.
    void quit()
    {
        if (!delegate)
            return;
        delegate->waitForStartScreenJobs();
        delegate.reset();
        TestSupport::waitUntil([] { return false; }, 20);
    }

    ViewController* topScreen() const
    {
        NavigationController* nav = delegate ? delegate->navigationVctrl() : nullptr;
        return nav ? nav->topViewController() : nullptr;
    }

    bool reachesHome(int timeoutMs = 8000)
    {
        return TestSupport::waitUntil(
            [this] {
                ViewController* top = topScreen();
                return top && top != delegate->splashViewController()
                    && top->title() == SplashViewController::homeTitle();
            },
            timeoutMs);
    }

    // The launch's work that follows the splash's first frame (map kit, position, handshake,
    // analytics) has run.
    bool launchWorkRan(int timeoutMs = 3000)
    {
        return TestSupport::waitUntil([this] { return delegate && delegate->mapManager(); }, timeoutMs);
    }

    QList<citysim::LogEntry> requests(const char* endpoint) const
    {
        return sim->log().entriesFor(QString::fromLatin1(endpoint));
    }

    TestSupport::ScopedAppHome home;
    FakeLocationService::Install locations;
    FakeApplication application;
    FakeAnalyticsClient analytics;
    Config savedConfig;
    std::unique_ptr<citysim::CitySim> sim;
    std::unique_ptr<kavriAppDelegate> delegate;
};

/*
 * Sends one real request from a SampleScreen to the city simulator and checks from both ends that
 * it was answered and that the server accepted the credential it carried. Before any screen
 * exists, the simulator's config replaces the shared Config and a current city that points at the
 * simulator's city server is stored. The request URL is built from the screen's
 * _currentAreaDetail, so that record must already be the stored city. The inner scope closes the
 * window before the server's log is read, and the saved Config is put back before the simulator
 * stops.
 */
#include <gtest/gtest.h>

#include "Classes/App/ReplyCheck.h"
#include "Platform/Core/Config.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/App/BaseScreenSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CitySim.h"

namespace {

// A screen's request reaches the simulated city server with a credential it accepts.
TEST(BaseScreenSimulatorTest, TheCityServerAcceptsTheScreensCredential)
{
    TestSupport::ScopedAppHome home;
    citysim::CitySim sim;
    ASSERT_TRUE(sim.start());
    const Config saved = Config::shared();
    Config::setShared(sim.appConfig());
    storeCurrentCity(sim.baseUrl(citysim::SimServer::City), sim.secrets().encipheredCityCredential());

    {
        QStringList log;
        Window window;
        auto* screen = new SampleScreen(QStringLiteral("S"), &log);
        window.setRootViewController(NavigationController::initWithRootViewController(screen));
        UIDriver ui(&window);
        const int station = sim.city().stops.first().id;
        screen->request(QUrl(screen->_currentAreaDetail->api.url + QStringLiteral("station.json?id=%1").arg(station)));
        // The wait ends on a failure as well as on a success, so a rejected request fails the
        // count below instead of running out the 5000 ms.
        ASSERT_TRUE(ui.pumpUntil([&] { return !screen->finished.isEmpty() || !screen->failed.isEmpty(); }, 5000));
        ASSERT_EQ(screen->finished.size(), 1);
        EXPECT_EQ(screen->finished.first().statusCode, 200);
        EXPECT_TRUE(screen->baseNetWorkFinishSuccess(screen->finished.first(), true));
    }

    const QList<citysim::LogEntry> entries = sim.log().entriesFor(QStringLiteral("station.json"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().header(QStringLiteral("Authorization")), QStringLiteral("Basic ***"));
    EXPECT_EQ(entries.first().verdict, QStringLiteral("ok"));

    Config::setShared(saved);
    sim.stop();
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <memory>

#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DataContext.h"
#include "Platform/Core/Config.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/CitySim.h"
#include "tools/citysim/FeedbackStore.h"

// The salt of the wire fixtures; their signs were computed from it outside the app.
inline const QString kFixtureSalt = QStringLiteral("Sa1tSa1tSa1t9");

// A fresh installation whose current city is the simulator's, the simulator signing with the
// fixture salt, and a window with a navigation stack to push the screen under test onto.
class ServiceFixture : public ::testing::Test {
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
        options.secrets = citysim::SimSecrets::generate();
        options.secrets.signSalt = kFixtureSalt;
        sim = std::make_unique<citysim::CitySim>(options, city ? city : sharedCity());
        ASSERT_TRUE(sim->start());
        savedConfig = Config::shared();
        Config::setShared(sim->appConfig());
        AreaDetail current;
        current.code = sim->city().code;
        current.name = QStringLiteral("嵘洲");
        current.is_current = true;
        CurrenCityDBManager manager;
        manager.saveCity(current);
        manager.updateCurrentCityWithCode(current.code);
        DataContext::setCurrentCityCode(current.code);
    }

    void TearDown() override
    {
        window.reset();
        Config::setShared(savedConfig);
        DataContext::setCurrentCityCode(QString());
        sim.reset();
    }

    // Shows `screen` as the top of a stack over a blank root.
    UIDriver& show(ViewController* screen)
    {
        window = std::make_unique<Window>();
        nav = NavigationController::initWithRootViewController(new ViewController());
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        ui = std::make_unique<UIDriver>(window.get());
        ui->pump(20);
        return *ui;
    }

    // Answers the alert with its first button, as the rider would.
    void answer(AlertView* alert) const
    {
        ASSERT_NE(alert, nullptr);
        ui->tap(alert->buttons().value(0));
        ui->pump(20);
    }

    // Makes `endpoint` misbehave for every request from now on.
    void fault(const QString& endpoint, citysim::FaultKind kind) const
    {
        citysim::Fault f;
        f.kind = kind;
        sim->faults().set(endpoint, f);
    }

    // Makes `endpoint` answer every request from now on with `body` (a JSON text) in place of
    // its own answer.
    void answerWith(const QString& endpoint, const QByteArray& body) const
    {
        citysim::Fault f;
        f.kind = citysim::FaultKind::Body;
        f.body = body;
        sim->faults().set(endpoint, f);
    }

    QList<citysim::LogEntry> requests(const QString& endpoint) const { return sim->log().entriesFor(endpoint); }

    // The alert on screen with this message, if any.
    AlertView* alertWith(const QString& message) const
    {
        for (AlertView* alert : AlertView::visibleAlertViews())
            if (alert->message() == message)
                return alert;
        return nullptr;
    }

    TestSupport::ScopedAppHome home;
    std::shared_ptr<const citysim::City> city;
    std::unique_ptr<citysim::CitySim> sim;
    Config savedConfig;
    std::unique_ptr<Window> window;
    NavigationController* nav = nullptr;
    std::unique_ptr<UIDriver> ui;
};

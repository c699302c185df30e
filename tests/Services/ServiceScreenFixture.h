#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Platform/Core/testing/FakeDevice.h"
#include "Platform/Core/testing/FakeUrlOpener.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

// A fresh installation, a window with a navigation stack to push the screen under test onto,
// and the URL opener and device replaced by fakes.
struct ServiceScreenFixture : ::testing::Test {
    void SetUp() override
    {
        UrlOpener::setShared(&opener);
        Device::setShared(&device);
        nav = NavigationController::initWithRootViewController(new ViewController());
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
    }
    void TearDown() override
    {
        ui.reset();
        Device::setShared(nullptr);
        UrlOpener::setShared(nullptr);
    }
    // The alert on top, or none.
    static AlertView* alert()
    {
        const QList<AlertView*> shown = AlertView::visibleAlertViews();
        return shown.isEmpty() ? nullptr : shown.last();
    }
    // Pushes the screen and lets it lay out.
    template <class Screen>
    Screen* show(Screen* screen)
    {
        nav->pushViewController(screen, false);
        ui->pump(30);
        return screen;
    }

    TestSupport::ScopedAppHome home;
    FakeUrlOpener opener;
    FakeDevice device;
    Window window;
    NavigationController* nav = nullptr;
    std::unique_ptr<UIDriver> ui;
};

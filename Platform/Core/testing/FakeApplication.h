#pragma once

#include "Platform/Core/Application.h"

// An application whose state a test moves by hand, as a rider pressing the home button would.
class FakeApplication : public Application {
public:
    FakeApplication() = default;

    void enterBackground() { moveToState(ApplicationState::Background); }
    void enterForeground() { moveToState(ApplicationState::Active); }
    void resignActive() { moveToState(ApplicationState::Inactive); }
    void becomeActive() { moveToState(ApplicationState::Active); }
    void expireBackgroundTasks() { Application::expireBackgroundTasks(); }
};

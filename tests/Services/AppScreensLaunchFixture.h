#pragma once

#include "Classes/Services/AppScreens.h"
#include "tests/App/LaunchFixture.h"

// The launched app with every screen maker of the app registered, as the process entry does.
class AppScreensLaunchFixture : public LaunchFixture {
protected:
    void SetUp() override
    {
        LaunchFixture::SetUp();
        AppScreens::install();
    }
    void TearDown() override
    {
        SplashViewController::setHomeScreenMaker({});
        ScreenMakers::setMicroblogShareMaker({});
        LaunchFixture::TearDown();
    }
};

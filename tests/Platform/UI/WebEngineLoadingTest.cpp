#include <gtest/gtest.h>

#include <QFile>

#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"

// The browser engine is big: a process loads it only once it makes a web view. This binary
// builds screens of every other kind and never makes one.
TEST(WebEngineLoading, aProcessWithoutWebViewsNeverLoadsTheEngine)
{
    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    ui.pump();
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libQt6WebEngineCore"));
    EXPECT_FALSE(mapped.contains("platform_ui_webengine"));
}

/*
 * Answers every Device query from a public field a test may assign; the defaults describe a
 * desktop-like device with a fixed install id.
 */
#pragma once

#include "Platform/Core/Device.h"

// A phone whose every fact a test can set.
class FakeDevice : public Device {
public:
    QString systemVersion() const override { return version; }
    QString model() const override { return modelText; }
    QString carrierNetworkCode() const override { return networkCode; }
    QString identifierForInstall() const override { return installId; }
    QSizeF screenSize() const override { return screen; }
    double screenScale() const override { return scale; }
    QString appVersion() const override { return app; }

    QString version = QStringLiteral("8.0");
    QString modelText = QStringLiteral("Desktop");
    // Empty by default, so no carrier network code is reported.
    QString networkCode;
    QString installId = QStringLiteral("6F1C2B9E-3D4A-4E5F-8A7B-0C1D2E3F4A5B");
    QSizeF screen = QSizeF(320, 568);
    double scale = 2.0;
    QString app = QStringLiteral("1.0.0");
};

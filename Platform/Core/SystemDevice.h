#pragma once

#include <QMutex>

#include "Platform/Core/Device.h"

// This computer as the phone the app was made for. The install id lives in the user defaults
// file, so removing the app's data (or a fresh KAVRI_HOME) makes a new installation.
class SystemDevice : public Device {
public:
    // The user-defaults key of the install id.
    static constexpr const char* kInstallIdKey = "com.marlix.tolvobus.installId";

    QString systemVersion() const override;
    QString model() const override;
    QString carrierNetworkCode() const override;
    QString identifierForInstall() const override;
    QSizeF screenSize() const override;
    double screenScale() const override;
    QString appVersion() const override;

private:
    mutable QMutex _mutex;  // two first calls at once must not make two ids
};

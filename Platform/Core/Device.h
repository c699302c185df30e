#pragma once

#include <QSizeF>
#include <QString>

// What the launch handshake tells the server about the phone, and the screen the window is
// made for. The window stands for a phone screen of 320 x 568 points at scale 2.
class Device {
public:
    static Device& current();
    static void setShared(Device* replacement);  // nullptr: this computer again

    // "Rr" of the handshake: the window's frame width and height, each truncated to an integer
    // and doubled ("640,1136" for a 320 x 568 window).
    static QString sizeText(const QSizeF& windowPoints);

    virtual ~Device() = default;

    virtual QString systemVersion() const = 0;  // "8.0"
    virtual QString model() const = 0;          // the kind of device
    // The mobile network code of the carrier, "" without a SIM (always on a desktop).
    virtual QString carrierNetworkCode() const = 0;
    // A UUID made once per installation and kept: the same at every launch until the app's
    // data is removed.
    virtual QString identifierForInstall() const = 0;
    virtual QSizeF screenSize() const = 0;  // points
    virtual double screenScale() const = 0;
    virtual QString appVersion() const = 0;  // the build's short version text

    // The main window has the main screen's bounds.
    QString windowSizeText() const { return sizeText(screenSize()); }
};

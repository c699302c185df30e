#pragma once

#include <functional>
#include <memory>

#include "Platform/Core/DelegatePointer.h"
#include "Platform/Location/LocationFix.h"
#include "Platform/Location/LocationServiceDelegate.h"

// The device's position. Made, started and stopped on the main thread; its delegate hears
// fixes there too. create() gives the real service (Qt Positioning, or the NMEA log the
// configuration names) unless a test installed a factory of fakes.
class LocationService {
public:
    using Factory = std::function<std::unique_ptr<LocationService>()>;

    static std::unique_ptr<LocationService> create();
    static void setFactory(Factory factory);  // empty: the real service again

    virtual ~LocationService();

    void setDelegate(LocationServiceDelegate* delegate) { _delegate = delegate; }
    LocationServiceDelegate* delegate() const { return _delegate.get(); }

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;

    // The last fix delivered, or no fix.
    LocationFix lastFix() const { return _lastFix; }

protected:
    // Keeps the fix and tells the delegate; dropped while the service is stopped.
    void deliver(const LocationFix& fix);

private:
    DelegatePointer<LocationServiceDelegate> _delegate;
    LocationFix _lastFix;
};

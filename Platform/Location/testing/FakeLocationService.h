#pragma once

#include <QList>

#include "Platform/Location/LocationService.h"

// A location service whose fixes a test scripts and hands out one by one.
class FakeLocationService : public LocationService {
public:
    // Makes every LocationService::create() give a fake while it lives; last() is the most
    // recently made one that still exists.
    class Install {
    public:
        Install();
        ~Install();
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;
        FakeLocationService* last() const;
    };

    ~FakeLocationService() override;

    void start() override
    {
        _started = true;
        ++startCount;
    }
    void stop() override { _started = false; }
    bool isStarted() const override { return _started; }

    void deliverFix(double latitude, double longitude) { deliver(LocationFix::at(latitude, longitude)); }
    void deliverNoFix() { deliver(LocationFix::noFix()); }

    // Fixes handed out in order by deliverNext(); answers false once the script is done.
    QList<LocationFix> script;
    bool deliverNext();

    int startCount = 0;

private:
    bool _started = false;
};

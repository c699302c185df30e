/*
 * Installs a factory making fakes and keeps the latest in a file-level pointer, cleared when that
 * fake or the Install goes. deliverNext uses the base's deliver, so fixes before start() are
 * dropped.
 */
#include "Platform/Location/testing/FakeLocationService.h"

namespace {
FakeLocationService* lastMade = nullptr;
}

FakeLocationService::Install::Install()
{
    LocationService::setFactory([]() -> std::unique_ptr<LocationService> {
        auto fake = std::make_unique<FakeLocationService>();
        lastMade = fake.get();
        return fake;
    });
}

FakeLocationService::Install::~Install()
{
    LocationService::setFactory({});
    lastMade = nullptr;
}

FakeLocationService* FakeLocationService::Install::last() const
{
    return lastMade;
}

FakeLocationService::~FakeLocationService()
{
    if (lastMade == this)
        lastMade = nullptr;
}

bool FakeLocationService::deliverNext()
{
    if (script.isEmpty())
        return false;
    deliver(script.takeFirst());
    return true;
}

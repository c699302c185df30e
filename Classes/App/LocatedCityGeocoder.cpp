#include "Classes/App/LocatedCityGeocoder.h"

namespace {
LocatedCityGeocoder::Factory& installed()
{
    static LocatedCityGeocoder::Factory factory;
    return factory;
}
}  // namespace

std::unique_ptr<LocatedCityGeocoder> LocatedCityGeocoder::make()
{
    if (installed())
        return installed()();
    return nullptr;  // no geocoding service here: the located city stays unknown
}

void LocatedCityGeocoder::setFactory(Factory factory)
{
    installed() = std::move(factory);
}

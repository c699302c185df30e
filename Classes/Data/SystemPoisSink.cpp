/*
 * Keeps one process-wide sink in an atomic pointer; deliver reads it at call time and drops the
 * points when none is registered.
 */
#include "Classes/Data/SystemPoisSink.h"

#include <atomic>

namespace {

std::atomic<SystemPoisSink*>& registered()
{
    static std::atomic<SystemPoisSink*> sink{nullptr};
    return sink;
}

}  // namespace

SystemPoisSink::~SystemPoisSink()
{
    SystemPoisSink* self = this;
    // Clears the registration only if it still points at this sink, so destroying another sink
    // leaves it in place.
    registered().compare_exchange_strong(self, nullptr);
}

void SystemPoisSink::setShared(SystemPoisSink* sink)
{
    registered().store(sink);
}

SystemPoisSink* SystemPoisSink::shared()
{
    return registered().load();
}

void SystemPoisSink::deliver(const QList<CustomPoi>& pois)
{
    if (SystemPoisSink* sink = shared())
        sink->setSystemPois(pois);
}

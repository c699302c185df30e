/*
 * Holds the process-wide analytics client in one function-local ServiceSlot whose factory makes a
 * LocalAnalyticsClient; shared and setShared both go through it.
 */
#include "Platform/Share/AnalyticsClient.h"

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Share/LocalAnalyticsClient.h"

namespace {
ServiceSlot<AnalyticsClient>& slot()
{
    static ServiceSlot<AnalyticsClient> s(
        []() -> std::unique_ptr<AnalyticsClient> { return std::make_unique<LocalAnalyticsClient>(); });
    return s;
}
}  // namespace

AnalyticsClient& AnalyticsClient::shared()
{
    return slot().get();
}

void AnalyticsClient::setShared(AnalyticsClient* replacement)
{
    slot().replace(replacement);
}

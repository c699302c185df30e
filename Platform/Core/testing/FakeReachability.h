#pragma once

#include "Platform/Core/Reachability.h"

// A network whose status a test sets.
class FakeReachability : public Reachability {
public:
    NetworkStatus currentReachabilityStatus() const override { return status; }
    NetworkStatus status = ReachableViaWiFi;
};

#pragma once

// Hears the map kit's manager about the kit's own state, on the main thread.
class MapGeneralDelegate {
public:
    virtual ~MapGeneralDelegate() = default;
    // 0: the kit can reach what it needs.
    virtual void onGetNetworkState(int state) { (void)state; }
};

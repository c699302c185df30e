#pragma once

#include <cstdint>

namespace citysim {

// A small seeded generator (splitmix64). The standard distributions differ between library
// versions, so the city is drawn with this alone: one seed gives the same city everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // An integer in [lo, hi], both included.
    int range(int lo, int hi)
    {
        if (hi <= lo)
            return lo;
        const auto span = std::uint64_t(std::int64_t(hi) - lo + 1);
        return int(std::int64_t(lo) + std::int64_t(next() % span));
    }

    // A number in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t _state;
};

}  // namespace citysim

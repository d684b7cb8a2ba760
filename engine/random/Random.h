#pragma once
// The game's one seeded uniform generator (PCG32). Written here rather than taken from <random>
// because the standard distributions differ between standard libraries: the native build and the
// browser build must draw the same numbers from the same seed.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { SetSeed(seed); }

    void SetSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t NextUInt();
    // A float in [min, max], both ends included (min and max may come in either order).
    float Range(float min, float max);
    // An integer in [min, max): max excluded; returns min when max <= min.
    int Range(int min, int max);
    // A float in [0, 1], both ends included.
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t seed_ = 0;
};

}  // namespace engine

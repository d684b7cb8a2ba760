/*
 * Turns a seed into a repeatable run of numbers. NextUInt steps a 64-bit state and scrambles its
 * old value into 32 bits; both Range overloads draw from it, so a result depends on the seed and
 * on how many draws came before.
 */
#include "engine/random/Random.h"

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;  // odd: one fixed stream
}  // namespace

void Random::SetSeed(std::uint64_t seed)
{
    seed_ = seed;
    state_ = 0;
    // Stepping from zero leaves just the increment in the state; the second step mixes the added
    // seed through it.
    NextUInt();
    state_ += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt()
{
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot. The mask turns a left shift of 32, undefined when rot is 0, into a
    // shift of 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Range(float min, float max)
{
    const double unit = static_cast<double>(NextUInt()) / 4294967295.0;  // [0, 1] inclusive
    const double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * unit;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    const auto f = static_cast<float>(value);
    return f < lo ? lo : (f > hi ? hi : f);
}

int Random::Range(int min, int max)
{
    if (max <= min) return min;
    // Subtracting in 64 bits keeps a range wider than INT_MAX from overflowing.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's nearly-divisionless bounded draw: unbiased.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so a low half of 0 to 3 is redrawn.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32u));
}

}  // namespace engine

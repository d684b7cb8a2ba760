#pragma once
// The kind of floor under the character; it decides the camera's side shift.
#include <cstdint>

enum class UnderSurfaceType : std::int32_t {
    MarketFloor = 0,
    WildHuntFloor = 1,
};

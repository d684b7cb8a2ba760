#pragma once
// The ways a player walks on this ranch: on the market along its middle aisle (the pastures'
// gates open onto it) and across to a spot beside it; up the path to the wild-hunt ground and
// back, rounding the stable by its north side.
#include <vector>

#include "engine/math/Vector3.h"

class RoutePlanner {
public:
    enum class Ground { Market, Path, Wild };
    static Ground GroundAt(const engine::Vector3& p);

    // The waypoints from `from` to `to`, the last one `to` itself.
    static std::vector<engine::Vector3> Route(const engine::Vector3& from, const engine::Vector3& to);
    // Where the aisle runs (its z): the middle between the two rows of gates.
    static constexpr float kAisle = 0.0f;
};

#include "app/autopilot/RoutePlanner.h"

#include <algorithm>
#include <cmath>

#include "content/RanchLayout.h"

namespace {

using engine::Vector3;

const Vector3 kPathMouth{-RanchLayout::kPathStart + 1.0f, 0.0f, RoutePlanner::kAisle};
const Vector3 kWildEdge{-RanchLayout::kPathEnd - 2.0f, 0.0f, RoutePlanner::kAisle};

// On the market: onto the aisle, along it, then across to the spot (a spot far off the aisle, like
// the world exit's pad between two rows, is reached straight out from the aisle beside it).
void MarketWay(const Vector3& from, const Vector3& to, std::vector<Vector3>& way)
{
    if (std::fabs(from.z - RoutePlanner::kAisle) > 1.0f && std::fabs(from.x - to.x) > 1.0f)
        way.push_back({from.x, 0.0f, RoutePlanner::kAisle});
    const float offAisle = to.z - RoutePlanner::kAisle;
    if (std::fabs(offAisle) > RanchLayout::kAisleHalfWidth + 0.5f) {
        const float x = to.x + 0.5f;
        way.push_back({x, 0.0f, RoutePlanner::kAisle});
        way.push_back({x, 0.0f, RoutePlanner::kAisle + (offAisle > 0.0f ? 4.5f : -4.5f)});
    } else if (std::fabs(from.x - to.x) > 1.0f || std::fabs(from.z - RoutePlanner::kAisle) <= 1.0f) {
        way.push_back({to.x, 0.0f, RoutePlanner::kAisle});
    }
    way.push_back(to);
}

}  // namespace

RoutePlanner::Ground RoutePlanner::GroundAt(const Vector3& p)
{
    if (-p.x < RanchLayout::kPathStart) return Ground::Market;
    if (-p.x < RanchLayout::kPathEnd) return Ground::Path;
    return Ground::Wild;
}

std::vector<Vector3> RoutePlanner::Route(const Vector3& from, const Vector3& to)
{
    std::vector<Vector3> way;
    const Ground start = GroundAt(from), end = GroundAt(to);
    if (start == Ground::Market && end == Ground::Market) {
        MarketWay(from, to, way);
        return way;
    }
    if (start != Ground::Wild && end == Ground::Wild) {
        if (start == Ground::Market) MarketWay(from, kPathMouth, way);
        way.push_back(kWildEdge);
        way.push_back(to);
        return way;
    }
    if (start == Ground::Wild && end != Ground::Wild) {
        // Round the stable by its north side: it stands east of the path's mouth.
        if (from.z > RanchLayout::kPathHalfWidth && from.x > kWildEdge.x - 6.0f) way.push_back({kWildEdge.x - 6.0f, 0.0f, from.z});
        if (std::fabs(from.z - kAisle) > 1.5f) way.push_back({std::min(from.x, kWildEdge.x - 2.0f), 0.0f, kAisle});
        way.push_back(kWildEdge);
        way.push_back(kPathMouth);
        if (end == Ground::Market) MarketWay(kPathMouth, to, way);
        else way.push_back(to);
        return way;
    }
    if (start == Ground::Wild && end == Ground::Wild) {
        way.push_back(to);
        return way;
    }
    // Along the path.
    way.push_back(end == Ground::Market ? kPathMouth : kWildEdge);
    if (end == Ground::Market) MarketWay(kPathMouth, to, way);
    else way.push_back(to);
    return way;
}

#pragma once
// Navigation-mesh areas as flags, combined by bitwise or into area masks. Wild animals walk on
// their kind's wildHuntArea; pasture animals on Walkable | Pasture (17); jump landings are looked
// for on WildHunt only.
#include <cstdint>

enum class NavMeshAreas : std::int32_t {
    None = 0,
    Walkable = 1,
    NotWalkable = 2,
    Jump = 4,
    WildHunt = 8,
    Pasture = 16,
    All = -1,
};

constexpr NavMeshAreas operator|(NavMeshAreas a, NavMeshAreas b)
{
    return static_cast<NavMeshAreas>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr NavMeshAreas operator&(NavMeshAreas a, NavMeshAreas b)
{
    return static_cast<NavMeshAreas>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// The mask as the navigation agent's int area mask.
constexpr int AreaMask(NavMeshAreas areas) { return static_cast<int>(areas); }

#pragma once
// Where things are on the ranch (world metres, y up). The market (pastures, cashier, stations)
// lies around the origin; the wild-hunt ground lies to the north (+z), reached over a path.
#include "engine/math/Vector3.h"

namespace RanchLayout {
// market floor: a rectangle centred on the origin
constexpr float kMarketHalfWidth = 22.0f;  // along x
constexpr float kMarketHalfDepth = 22.0f;  // along z
// the path from the market's north edge to the wild-hunt ground
constexpr float kPathHalfWidth = 4.0f;
constexpr float kPathStartZ = 22.0f;
constexpr float kPathEndZ = 32.0f;
// the wild-hunt ground
constexpr float kWildCentreX = 0.0f;
constexpr float kWildCentreZ = 62.0f;
constexpr float kWildHalfWidth = 30.0f;
constexpr float kWildHalfDepth = 30.0f;

inline engine::Vector3 WildCentre() { return {kWildCentreX, 0.0f, kWildCentreZ}; }
// where the player starts (on the market floor, south of the path)
inline engine::Vector3 PlayerStart() { return {0.0f, 0.0f, 8.0f}; }
// the pay pad of the first pasture, a few steps from the start
inline engine::Vector3 Pasture0Pad() { return {-6.0f, 0.0f, 2.0f}; }
}  // namespace RanchLayout

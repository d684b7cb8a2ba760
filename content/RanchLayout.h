#pragma once
// Where things are on the ranch (world metres, y up). The market (pastures, cashier, stations)
// lies around the origin; the wild-hunt ground lies north of it, reached over a path. North is
// world −x: the follow camera looks along −x, so north is up the phone's screen and a drag up
// walks the hunter toward the wild.
#include "engine/math/Vector3.h"

namespace RanchLayout {
// market floor: a square centred on the origin
constexpr float kMarketHalfSize = 22.0f;
// the path from the market's north edge to the wild-hunt ground (distances north of the origin)
constexpr float kPathHalfWidth = 4.0f;
constexpr float kPathStart = 22.0f;
constexpr float kPathEnd = 32.0f;
// the wild-hunt ground
constexpr float kWildCentreNorth = 62.0f;
constexpr float kWildHalfLength = 30.0f;  // north–south
constexpr float kWildHalfWidth = 30.0f;   // east–west (along z)

inline engine::Vector3 North() { return {-1.0f, 0.0f, 0.0f}; }
inline engine::Vector3 WildCentre() { return North() * kWildCentreNorth; }
// where the player starts: on the market floor, south of its centre
inline engine::Vector3 PlayerStart() { return {6.0f, 0.0f, 0.0f}; }
// the pay pad of the first pasture, a few steps from the start (west, the screen's left)
inline engine::Vector3 Pasture0Pad() { return {2.0f, 0.0f, -7.0f}; }
}  // namespace RanchLayout

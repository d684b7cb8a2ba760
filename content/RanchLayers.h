#pragma once
// The ranch's physics layers (numbers 0..31) and their names, as the designers set them up.
// Game code never uses these numbers directly: designer data (masks in tuning assets, layers of
// scene objects) is filled from here by the content builders.
#include "engine/physics/LayerMask.h"

namespace RanchLayers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Player = 6;
constexpr int MarketFloor = 8;
constexpr int WildHuntFloor = 9;
constexpr int Animal = 10;
constexpr int Obstacle = 11;  // fences, rocks, trees: block the view cone
constexpr int WildEdge = 12;  // the boundary shapes of the wild-hunt ground
constexpr int JumpPoint = 13;
constexpr int Station = 14;  // trigger stations and pads

// Gives the layers their names in the engine's shared table (idempotent).
void RegisterLayerNames();
}  // namespace RanchLayers
